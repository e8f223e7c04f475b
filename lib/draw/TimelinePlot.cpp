// The timeline's layout, axes, ticks and dots.
#include "draw/TimelinePlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "format/InputFormats.h"
#include "scene/Processors.h"

namespace {

// Room for the labels: magnitudes left of the plot, counts right of it, times under it.
constexpr int leftMargin = 34;
constexpr int rightMargin = 44;
constexpr int bottomMargin = 16;
constexpr int topMargin = 8;
constexpr int panelWidth = 200;
constexpr int narrowestWithPanel = 500;
// Columns a time label needs.
constexpr int columnsPerTimeTick = 60;
// From this magnitude a dot is three pixels wide, so a mainshock stands out.
constexpr float largeDotMagnitude = 5.0f;
// Below this a share of the catalogue costs more to start than it saves.
constexpr int fewestQuakesPerShare = 1 << 18;

constexpr int daysInYear = 365;

uint8_t colourByte(float value) {
    const float clamped = std::min(1.0f, std::max(0.0f, value));
    return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The first step of choices that puts no more than most ticks on span.
int64_t stepFor(const int64_t* choices, int count, double span, int most) {
    for (int i = 0; i < count; ++i)
        if (span / static_cast<double>(choices[i]) <= most) return choices[i];
    return choices[count - 1];
}

}  // namespace

TimelineLayout timelineLayout(int width, int height) {
    TimelineLayout layout;
    layout.width = width;
    layout.height = height;
    const int panel = width >= narrowestWithPanel ? panelWidth : 0;
    layout.plot = {leftMargin, bottomMargin, std::max(1, width - panel - leftMargin - rightMargin),
                   std::max(1, height - bottomMargin - topMargin)};
    if (panel > 0) layout.panel = {width - panel, 0, panel, height};
    return layout;
}

double quakeDayValue(const QuakeRecord& quake) {
    const ClockTime& time = quake.time;
    const double hundredths = ((time.hour * 60.0 + time.minute) * 60.0 + time.second) * 100.0 + time.hundredths;
    return static_cast<double>(dayNumber(quake.date)) + hundredths / static_cast<double>(hundredthsPerDay);
}

TimelineAxes timelineAxes(const QuakeRecord* quakes, int quakeCount) {
    TimelineAxes axes;
    axes.count = quakeCount;
    if (quakeCount <= 0) return axes;
    // Each share's earliest record, latest day and magnitude range, taken together in order.
    struct Extent {
        int first = 0;
        int64_t lastDay = 0;
        float low = 0.0f, high = 0.0f;
    };
    const int shares = shareCount(quakeCount, usableProcessorCount(), fewestQuakesPerShare);
    std::vector<Extent> extents(static_cast<size_t>(shares));
    runInShares(quakeCount, usableProcessorCount(), fewestQuakesPerShare, [&](int share, int begin, int end) {
        Extent& extent = extents[static_cast<size_t>(share)];
        extent = {begin, dayNumber(quakes[begin].date), quakes[begin].magnitude, quakes[begin].magnitude};
        for (int i = begin + 1; i < end; ++i) {
            const QuakeRecord& quake = quakes[i];
            if (quake.date.isBefore(quakes[extent.first].date)) extent.first = i;
            extent.lastDay = std::max(extent.lastDay, dayNumber(quake.date));
            extent.low = std::min(extent.low, quake.magnitude);
            extent.high = std::max(extent.high, quake.magnitude);
        }
    });
    Extent all = extents[0];
    for (int share = 1; share < shares; ++share) {
        const Extent& extent = extents[static_cast<size_t>(share)];
        if (quakes[extent.first].date.isBefore(quakes[all.first].date)) all.first = extent.first;
        all.lastDay = std::max(all.lastDay, extent.lastDay);
        all.low = std::min(all.low, extent.low);
        all.high = std::max(all.high, extent.high);
    }
    axes.firstDay = quakes[all.first].date;
    axes.firstDayNumber = dayNumber(axes.firstDay);
    axes.days = static_cast<double>(all.lastDay + 1 - axes.firstDayNumber);
    axes.lowMagnitude = std::floor(all.low);
    axes.highMagnitude = std::max(std::ceil(all.high), axes.lowMagnitude + 1.0f);
    return axes;
}

int timelineColumn(const TimelineLayout& layout, const TimelineAxes& axes, double dayValue) {
    const double fraction = (dayValue - static_cast<double>(axes.firstDayNumber)) / axes.days;
    const double column = std::floor(fraction * layout.plot.width);
    return static_cast<int>(std::min<double>(layout.plot.width - 1, std::max(0.0, column)));
}

int timelineRow(const TimelineLayout& layout, const TimelineAxes& axes, float magnitude) {
    const double fraction = (magnitude - axes.lowMagnitude) / static_cast<double>(axes.highMagnitude - axes.lowMagnitude);
    const double row = std::floor(fraction * layout.plot.height);
    return static_cast<int>(std::min<double>(layout.plot.height - 1, std::max(0.0, row)));
}

std::optional<CalendarDay> timelineClickDay(const TimelineLayout& layout, const TimelineAxes& axes, int x, int y) {
    const PlotBox& plot = layout.plot;
    const int row = layout.height - 1 - y;  // GLUT counts from the top
    if (x < plot.left || x >= plot.left + plot.width || row < plot.bottom || row >= plot.bottom + plot.height)
        return std::nullopt;
    const double fraction = (x - plot.left + 0.5) / plot.width;
    CalendarDay day = axes.firstDay;
    day.advance(static_cast<int32_t>(std::floor(fraction * axes.days)));
    return day;
}

std::vector<AxisTick> timeTicks(const TimelineAxes& axes, int plotWidth) {
    std::vector<AxisTick> ticks;
    const int most = std::max(1, plotWidth / columnsPerTimeTick);
    const double start = static_cast<double>(axes.firstDayNumber);
    const double end = start + axes.days;
    const auto add = [&](const CalendarDay& day, const std::string& text) {
        const double value = static_cast<double>(dayNumber(day));
        if (value >= start && value <= end) ticks.push_back({value, text});
    };
    const int firstYear = axes.firstDay.year;
    const int lastYear = firstYear + static_cast<int>(axes.days / daysInYear) + 1;
    if (axes.days >= 3 * daysInYear) {
        static const int64_t years[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
        const int64_t step = stepFor(years, 10, axes.days / daysInYear, most);
        for (int64_t year = (firstYear / step) * step; year <= lastYear; year += step) {
            CalendarDay day;
            day.setDay(static_cast<int32_t>(year), 1, 1);
            add(day, std::to_string(year));
        }
    } else if (axes.days >= 60) {
        static const int64_t months[] = {1, 2, 3, 6, 12};
        const int64_t step = stepFor(months, 5, axes.days / 30.4, most);
        for (int year = firstYear; year <= lastYear; ++year) {
            for (int month = 1; month <= 12; month += static_cast<int>(step)) {
                CalendarDay day;
                day.setDay(year, month, 1);
                add(day, std::to_string(year) + "-" + twoDigits(month));
            }
        }
    } else {
        static const int64_t dayChoices[] = {1, 2, 5, 10, 15};
        const int64_t step = stepFor(dayChoices, 5, axes.days, most);
        for (int64_t offset = 0; offset <= static_cast<int64_t>(axes.days); offset += step) {
            CalendarDay day = axes.firstDay;
            day.advance(static_cast<int32_t>(offset));
            add(day, twoDigits(day.month) + "-" + twoDigits(day.day));
        }
    }
    return ticks;
}

std::vector<AxisTick> magnitudeTicks(const TimelineAxes& axes) {
    std::vector<AxisTick> ticks;
    const int low = static_cast<int>(axes.lowMagnitude);
    const int high = static_cast<int>(axes.highMagnitude);
    const int step = high - low > 8 ? 2 : 1;
    for (int magnitude = low; magnitude <= high; magnitude += step)
        ticks.push_back({static_cast<double>(magnitude), std::to_string(magnitude)});
    return ticks;
}

std::vector<AxisTick> countTicks(int64_t count) {
    std::vector<AxisTick> ticks;
    if (count <= 0) return {{0.0, "0"}};
    int64_t step = 1;
    for (int64_t power = 1;; power *= 10) {
        const int64_t choices[] = {power, 2 * power, 5 * power};
        bool found = false;
        for (int64_t choice : choices) {
            if (count / choice <= 4) {
                step = choice;
                found = true;
                break;
            }
        }
        if (found) break;
    }
    for (int64_t value = 0; value <= count; value += step) ticks.push_back({static_cast<double>(value), std::to_string(value)});
    return ticks;
}

// The dots of quakes[begin, end) into a picture of their own (alpha 0 where none fell)
// and their counts per column.
static void drawDotsOfShare(const QuakeRecord* quakes, int begin, int end, const TimelineLayout& layout,
                            const TimelineAxes& axes, const SceneLooks& looks, std::vector<uint8_t>& rgba,
                            std::vector<int64_t>& perColumn) {
    const int width = layout.plot.width, height = layout.plot.height;
    for (int i = begin; i < end; ++i) {
        const QuakeRecord& quake = quakes[i];
        const int column = timelineColumn(layout, axes, quakeDayValue(quake));
        const int row = timelineRow(layout, axes, quake.magnitude);
        ++perColumn[static_cast<size_t>(column)];
        const Colour colour = looks.colourBy == ColourBy::depth
                                  ? depthColour(quake.position.depth, looks.shallowKm, looks.deepKm, looks.depthDarkEnd)
                                  : magnitudeColour(quake.shade);
        const uint8_t pixel[4] = {colourByte(colour.red), colourByte(colour.green), colourByte(colour.blue), 255};
        const int reach = quake.magnitude >= largeDotMagnitude ? 1 : 0;
        for (int y = std::max(0, row - reach); y <= std::min(height - 1, row + reach); ++y) {
            for (int x = std::max(0, column - reach); x <= std::min(width - 1, column + reach); ++x) {
                std::copy(pixel, pixel + 4, &rgba[(static_cast<size_t>(y) * width + x) * 4]);
            }
        }
    }
}

TimelineDots timelineDots(const QuakeRecord* quakes, int quakeCount, const TimelineLayout& layout,
                          const TimelineAxes& axes, const SceneLooks& looks) {
    TimelineDots dots;
    dots.width = layout.plot.width;
    dots.height = layout.plot.height;
    const size_t pixels = static_cast<size_t>(dots.width) * dots.height;
    // Each share of the catalogue in a picture of its own, then the pictures laid over
    // each other in catalogue order, so a later quake covers an earlier one as in one pass.
    const int threads = usableProcessorCount();
    const int shares = shareCount(quakeCount, threads, fewestQuakesPerShare);
    std::vector<std::vector<uint8_t>> pictures(static_cast<size_t>(shares));
    std::vector<std::vector<int64_t>> counts(static_cast<size_t>(shares));
    runInShares(quakeCount, threads, fewestQuakesPerShare, [&](int share, int begin, int end) {
        std::vector<uint8_t>& rgba = pictures[static_cast<size_t>(share)];
        std::vector<int64_t>& perColumn = counts[static_cast<size_t>(share)];
        rgba.assign(pixels * 4, 0);
        perColumn.assign(static_cast<size_t>(dots.width), 0);
        drawDotsOfShare(quakes, begin, end, layout, axes, looks, rgba, perColumn);
    });
    dots.rgba.assign(pixels * 4, 0);
    for (size_t i = 3; i < dots.rgba.size(); i += 4) dots.rgba[i] = 255;
    dots.cumulative.assign(static_cast<size_t>(dots.width), 0);
    for (int share = 0; share < shares; ++share) {
        const std::vector<uint8_t>& rgba = pictures[static_cast<size_t>(share)];
        for (size_t i = 0; i < pixels; ++i)
            if (rgba[i * 4 + 3] != 0) std::copy(&rgba[i * 4], &rgba[i * 4] + 4, &dots.rgba[i * 4]);
        for (size_t column = 0; column < dots.cumulative.size(); ++column)
            dots.cumulative[column] += counts[static_cast<size_t>(share)][column];
    }
    int64_t sum = 0;
    for (int64_t& column : dots.cumulative) column = sum += column;
    return dots;
}
