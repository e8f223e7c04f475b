// Progress shown on a terminal only: carriage returns have no place in a log.
#include "common/ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

std::string progressDuration(double seconds) {
    const long total = static_cast<long>(seconds + 0.5);
    char text[32];
    if (total >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

std::string progressBarLine(double fraction, const std::string& text, double secondsLeft, int width) {
    std::string line = " " + text;
    if (secondsLeft >= 0.0) line += "  " + progressDuration(secondsLeft) + " left";
    const int barWidth = std::max(0, std::min(30, width - static_cast<int>(line.size()) - 3));
    if (barWidth >= 5) {
        const int filled = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * barWidth);
        line = "[" + std::string(static_cast<size_t>(filled), '#') +
               std::string(static_cast<size_t>(barWidth - filled), '.') + "]" + line;
    }
    if (static_cast<int>(line.size()) > width && width > 0) line.resize(static_cast<size_t>(width));
    return line;
}

void advanceProgress(ProgressShown& shown, double fraction, double seconds) {
    constexpr double settlingSeconds = 10.0;
    const double elapsed = std::max(0.0, seconds - shown.at);
    shown.at = seconds;
    shown.fraction = std::max(shown.fraction, std::clamp(fraction, 0.0, 1.0));
    if (shown.fraction <= 0.0 || shown.fraction >= 1.0 || seconds <= 1.0) {
        if (shown.fraction >= 1.0) shown.secondsLeft = -1.0;
        return;
    }
    const double estimate = seconds * (1.0 - shown.fraction) / shown.fraction;
    if (shown.secondsLeft < 0.0) {
        shown.secondsLeft = estimate;
        return;
    }
    const double countedDown = std::max(0.0, shown.secondsLeft - elapsed);
    shown.secondsLeft = countedDown + (estimate - countedDown) * (1.0 - std::exp(-elapsed / settlingSeconds));
}

ProgressBar::ProgressBar(std::FILE* shownOn) : terminal(shownOn) {}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::show(double fraction, const std::string& text, double seconds) {
    if (terminal == nullptr || (lastShown >= 0.0 && seconds - lastShown < 0.2)) return;
    lastShown = seconds;
    advanceProgress(state, fraction, seconds);
    winsize size{};
    int width = 80;
    if (ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) width = size.ws_col - 1;
    std::fprintf(terminal, "\r%s\033[K", progressBarLine(state.fraction, text, state.secondsLeft, width).c_str());
    std::fflush(terminal);
    shown = true;
}

void ProgressBar::clear() {
    if (terminal == nullptr || !shown) return;
    std::fprintf(terminal, "\r\033[K");
    std::fflush(terminal);
    shown = false;
}
