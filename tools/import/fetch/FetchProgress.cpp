// The fetch's counts for the tools' progress bar.
#include "import/fetch/FetchProgress.h"

#include <algorithm>

#include "common/ProgressBar.h"

namespace {

std::string grouped(size_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

}  // namespace

double fetchFraction(const FetchState& state) {
    if (state.eventsExpected > 0) return std::min(1.0, static_cast<double>(state.events) / state.eventsExpected);
    if (state.segmentsKnown > 0) return static_cast<double>(state.segmentsDone) / state.segmentsKnown;
    return 0.0;
}

std::string fetchProgressText(const FetchState& state) {
    char numbers[160];
    const double megabytes = static_cast<double>(state.bytes) / 1e6;
    const double rate = state.seconds > 0.0 ? megabytes / state.seconds : 0.0;
    std::snprintf(numbers, sizeof numbers, "%zu/%zu segments  %s events  %.1f MB  %.1f MB/s", state.segmentsDone,
                  state.segmentsKnown, grouped(state.events).c_str(), megabytes, rate);
    std::string text = numbers;
    if (state.retryInSeconds >= 0.0)
        text += "  asking again in " + progressDuration(state.retryInSeconds) + " (" + state.retryReason + ")";
    return text;
}
