// Progress shown on a terminal only: carriage returns have no place in a log.
#include "import/fetch/FetchProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace {

std::string grouped(size_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

std::string duration(double seconds) {
    const long total = static_cast<long>(seconds + 0.5);
    char text[32];
    if (total >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

}  // namespace

std::string progressLine(const FetchState& state, int width) {
    double done = 0.0;
    if (state.eventsExpected > 0) done = std::min(1.0, static_cast<double>(state.events) / state.eventsExpected);
    else if (state.segmentsKnown > 0) done = static_cast<double>(state.segmentsDone) / state.segmentsKnown;
    char numbers[160];
    const double megabytes = static_cast<double>(state.bytes) / 1e6;
    const double rate = state.seconds > 0.0 ? megabytes / state.seconds : 0.0;
    std::snprintf(numbers, sizeof numbers, " %zu/%zu segments  %s events  %.1f MB  %.1f MB/s", state.segmentsDone,
                  state.segmentsKnown, grouped(state.events).c_str(), megabytes, rate);
    std::string text = numbers;
    if (done > 0.0 && done < 1.0 && state.seconds > 1.0)
        text += "  " + duration(state.seconds * (1.0 - done) / done) + " left";
    const int barWidth = std::max(0, std::min(30, width - static_cast<int>(text.size()) - 3));
    std::string bar;
    if (barWidth >= 5) {
        const int filled = static_cast<int>(done * barWidth);
        bar = "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(barWidth - filled), '.') + "]";
    }
    text = bar + text;
    if (static_cast<int>(text.size()) > width && width > 0) text.resize(static_cast<size_t>(width));
    return text;
}

FetchProgress::FetchProgress(std::FILE* shownOn) : terminal(shownOn) {}

void FetchProgress::show(const FetchState& state) {
    if (terminal == nullptr || (lastShown >= 0.0 && state.seconds - lastShown < 0.2)) return;
    lastShown = state.seconds;
    winsize size{};
    int width = 80;
    if (ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) width = size.ws_col - 1;
    std::fprintf(terminal, "\r%s\033[K", progressLine(state, width).c_str());
    std::fflush(terminal);
    shown = true;
}

void FetchProgress::finish() {
    if (terminal == nullptr || !shown) return;
    std::fprintf(terminal, "\r\033[K");
    std::fflush(terminal);
}
