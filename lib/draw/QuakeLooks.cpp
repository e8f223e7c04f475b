// The looks' decisions: colour maps, fading and drawing order, with no GL.
#include "draw/QuakeLooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "draw/Cameras.h"

bool looksArePlain(const SceneLooks& looks) {
    return looks.colourBy == ColourBy::magnitude && !looks.biggestOnTop && !looks.labelsOnTop &&
           looks.tailDays == 0 && !looks.cumulative;
}

namespace {

// viridis sampled at every eighth of its range (entries 0, 32, ... 224 and 255 of
// its published 256-entry table); between them it is nearly straight in RGB.
constexpr Colour viridisStops[9] = {
    {0.267004f, 0.004874f, 0.329415f}, {0.282623f, 0.140926f, 0.457517f}, {0.229739f, 0.322361f, 0.545706f},
    {0.172719f, 0.448791f, 0.557885f}, {0.127568f, 0.566949f, 0.550556f}, {0.157851f, 0.683765f, 0.501686f},
    {0.369214f, 0.788888f, 0.382914f}, {0.678489f, 0.863742f, 0.189503f}, {0.993248f, 0.906157f, 0.143936f},
};


constexpr Colour newAgeColour = {1.0f, 1.0f, 0.6f};
constexpr Colour oldAgeColour = {0.75f, 0.05f, 0.0f};

Colour mix(const Colour& from, const Colour& to, float t) {
    return Colour{from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
                  from.blue + (to.blue - from.blue) * t};
}

float clamped(float value) {
    if (!(value > 0.0f)) return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

}  // namespace

Colour viridisColour(float fraction) {
    const float at = clamped(fraction) * 8.0f;
    const int stop = std::min(static_cast<int>(at), 7);
    return mix(viridisStops[stop], viridisStops[stop + 1], at - static_cast<float>(stop));
}

Colour depthColour(float depthKm, float shallowKm, float deepKm, float darkEnd) {
    float deepness = 0.5f;
    if (deepKm != shallowKm) deepness = clamped((depthKm - shallowKm) / (deepKm - shallowKm));
    return viridisColour(1.0f - deepness * (1.0f - darkEnd));
}

Colour ageColour(int32_t ageDays, int32_t spanDays) {
    if (spanDays <= 0) return newAgeColour;
    return mix(newAgeColour, oldAgeColour, clamped(static_cast<float>(ageDays) / static_cast<float>(spanDays)));
}

Colour magnitudeColour(float shade) {
    return Colour{1.0f, clamped(shade), 0.0f};
}

Colour fadedColour(const Colour& colour, float brightness) {
    return mix(backgroundColour, colour, clamped(brightness));
}

float tailBrightness(int32_t daysAfter, int32_t tailDays) {
    if (tailDays <= 0) return 0.0f;
    return clamped(1.0f - static_cast<float>(daysAfter) / static_cast<float>(tailDays + 1));
}

Colour lookedQuakeColour(const SceneLooks& looks, const QuakeRecord& quake, const CalendarDate& windowStart,
                         const CalendarDate& windowEnd, float brightness) {
    Colour colour = magnitudeColour(quake.shade);
    if (looks.colourBy == ColourBy::depth) {
        colour = depthColour(quake.position.depth, looks.shallowKm, looks.deepKm, looks.depthDarkEnd);
    } else if (looks.colourBy == ColourBy::age) {
        colour = ageColour(daySpan(quake.date, windowEnd), daySpan(windowStart, windowEnd));
    }
    return brightness >= 1.0f ? colour : fadedColour(colour, brightness);
}

int lookedPastFirst(const SceneLooks& looks, const QuakeRecord* quakes, int quakeCount, int firstEver, int firstIndex,
                    const CalendarDate& windowStart) {
    firstIndex = std::clamp(firstIndex, 0, quakeCount);
    firstEver = std::clamp(firstEver, 0, firstIndex);
    if (looks.cumulative) return firstEver;
    int tailFirst = firstIndex;
    if (looks.tailDays > 0)
        while (tailFirst > firstEver && daySpan(quakes[tailFirst - 1].date, windowStart) <= looks.tailDays)
            --tailFirst;
    return tailFirst;
}

std::vector<LookedQuake> lookedQuakes(const SceneLooks& looks, const QuakeRecord* quakes, int quakeCount,
                                      int firstEver, int firstIndex, int endIndex,
                                      const CalendarDate& windowStart, float minMagnitude,
                                      const std::vector<int>* byMagnitude) {
    std::vector<LookedQuake> drawn;
    lookedQuakesInto(drawn, looks, quakes, quakeCount, firstEver, firstIndex, endIndex, windowStart, minMagnitude,
                     byMagnitude);
    return drawn;
}

void lookedQuakesInto(std::vector<LookedQuake>& drawn, const SceneLooks& looks, const QuakeRecord* quakes,
                      int quakeCount, int firstEver, int firstIndex, int endIndex, const CalendarDate& windowStart,
                      float minMagnitude, const std::vector<int>* byMagnitude) {
    firstIndex = std::clamp(firstIndex, 0, quakeCount);
    endIndex = std::clamp(endIndex, firstIndex, quakeCount);
    firstEver = std::clamp(firstEver, 0, firstIndex);
    // The tail's own first record, which fades; a cumulative past before it stays dimmed.
    SceneLooks tailAlone = looks;
    tailAlone.cumulative = false;
    const int tailFirst = lookedPastFirst(tailAlone, quakes, quakeCount, firstEver, firstIndex, windowStart);
    const int pastFirst = looks.cumulative ? firstEver : tailFirst;
    const auto pastBrightness = [&](int i) {
        const float tail = i >= tailFirst ? tailBrightness(daySpan(quakes[i].date, windowStart), looks.tailDays) : 0.0f;
        return looks.cumulative ? std::max(tail, cumulativeBrightness) : tail;
    };

    const size_t most = static_cast<size_t>(endIndex - pastFirst);
    if (looks.biggestOnTop && byMagnitude != nullptr && static_cast<int>(byMagnitude->size()) == quakeCount) {
        // The order holds the magnitudes drawn (minMagnitude and above, not NaN) in
        // one run, found by halving: the pass over it then reads indices alone, not
        // the catalogue's records scattered across memory.
        const auto below = [&](int i) {
            const float m = quakes[i].magnitude;
            return std::isnan(m) ? std::signbit(m) : !(m >= minMagnitude);
        };
        const auto beforeEnd = [&](int i) {
            const float m = quakes[i].magnitude;
            return !std::isnan(m) || std::signbit(m);
        };
        const auto runFirst = std::partition_point(byMagnitude->begin(), byMagnitude->end(), below);
        const auto runEnd =
            std::isnan(minMagnitude) ? runFirst : std::partition_point(runFirst, byMagnitude->end(), beforeEnd);
        // Each group is the whole order's quakes inside it: the past ones first,
        // then the window's. Every index is written, and kept where it lies in the
        // group, without a branch: in a window of part of the catalogue the
        // order's indices fall in and out of it at random. (One more place than
        // could be kept, for the write after the last one.)
        if (drawn.size() < most + 1) drawn.resize(most + 1);
        LookedQuake* out = drawn.data();
        size_t count = 0;
        const auto keepWithin = [&](int first, int end, float brightness) {
            if (end <= first) return;
            const auto span = static_cast<unsigned>(end - first);
            for (auto at = runFirst; at != runEnd; ++at) {
                out[count] = LookedQuake{*at, brightness};
                count += static_cast<unsigned>(*at - first) < span ? 1 : 0;
            }
        };
        keepWithin(pastFirst, firstIndex, 0.0f);
        for (size_t n = 0; n < count; ++n) out[n].brightness = pastBrightness(out[n].index);
        keepWithin(firstIndex, endIndex, 1.0f);
        drawn.resize(count);
        return;
    }
    drawn.clear();
    drawn.reserve(most);
    const auto byMagnitudeOf = [quakes](const LookedQuake& a, const LookedQuake& b) {
        return quakes[a.index].magnitude < quakes[b.index].magnitude;
    };
    const auto addGroup = [&](int first, int end, auto brightnessOf) {
        const size_t start = drawn.size();
        for (int i = first; i < end; ++i)
            if (quakes[i].magnitude >= minMagnitude) drawn.push_back({i, brightnessOf(i)});
        if (looks.biggestOnTop) std::stable_sort(drawn.begin() + static_cast<std::ptrdiff_t>(start), drawn.end(),
                                                 byMagnitudeOf);
    };
    addGroup(pastFirst, firstIndex, pastBrightness);
    addGroup(firstIndex, endIndex, [](int) { return 1.0f; });
}

// A radix sort on the magnitudes' bits, turned so that unsigned order is float
// order: stable, and ten million quakes take a tenth of a second where a
// comparison sort takes more than one.
std::vector<int> magnitudeOrder(const QuakeRecord* quakes, int quakeCount) {
    const size_t count = static_cast<size_t>(std::max(quakeCount, 0));
    std::vector<uint64_t> items(count), sorted(count);
    for (size_t i = 0; i < count; ++i) {
        // -0 and 0 are equal, as the comparison sort saw them.
        const float magnitude = quakes[i].magnitude == 0.0f ? 0.0f : quakes[i].magnitude;
        uint32_t bits = 0;
        std::memcpy(&bits, &magnitude, sizeof bits);
        bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        items[i] = static_cast<uint64_t>(bits) << 32 | i;
    }
    constexpr int digitBits = 11;
    constexpr size_t buckets = size_t{1} << digitBits;
    for (int shift = 32; shift < 64; shift += digitBits) {
        std::vector<size_t> starts(buckets + 1, 0);
        for (uint64_t item : items) ++starts[((item >> shift) & (buckets - 1)) + 1];
        for (size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
        for (uint64_t item : items) sorted[starts[(item >> shift) & (buckets - 1)]++] = item;
        items.swap(sorted);
    }
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<int>(items[i] & 0xffffffffu);
    return order;
}

static std::string wholeNumberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

LegendScale legendScale(const SceneLooks& looks, int32_t windowDays) {
    LegendScale scale;
    if (looks.colourBy == ColourBy::depth) {
        scale.heading = std::string("Depth, km (") + depthColourMapName + ")";
        for (float f : {0.0f, 0.5f, 1.0f})
            scale.ticks.push_back({f, wholeNumberText(looks.shallowKm + f * (looks.deepKm - looks.shallowKm))});
    } else if (looks.colourBy == ColourBy::age) {
        scale.heading = "Age, days";
        for (float f : {0.0f, 0.5f, 1.0f})
            scale.ticks.push_back({f, wholeNumberText(f * static_cast<float>(windowDays))});
    } else {
        scale.heading = "Magnitude";
        for (int m = 3; m <= 8; ++m) scale.ticks.push_back({(m - 3) / 5.0f, std::to_string(m)});
    }
    return scale;
}

Colour legendScaleColour(const SceneLooks& looks, float fraction) {
    if (looks.colourBy == ColourBy::depth)
        return depthColour(looks.shallowKm + fraction * (looks.deepKm - looks.shallowKm), looks.shallowKm,
                           looks.deepKm, looks.depthDarkEnd);
    if (looks.colourBy == ColourBy::age) return ageColour(static_cast<int32_t>(std::lround(fraction * 1000)), 1000);
    return magnitudeColour((8.0f - (3.0f + 5.0f * fraction)) / 5.0f);
}

void catalogueDepthRange(const QuakeRecord* quakes, int quakeCount, SceneLooks& looks) {
    if (quakeCount <= 0) return;
    looks.shallowKm = looks.deepKm = quakes[0].position.depth;
    for (int i = 1; i < quakeCount; ++i) {
        looks.shallowKm = std::min(looks.shallowKm, quakes[i].position.depth);
        looks.deepKm = std::max(looks.deepKm, quakes[i].position.depth);
    }
}

void robustDepthRange(const QuakeRecord* quakes, int quakeCount, SceneLooks& looks, float minMagnitude) {
    std::vector<float> depths;
    depths.reserve(static_cast<size_t>(std::max(quakeCount, 0)));
    for (int i = 0; i < quakeCount; ++i)
        if (quakePassesFilter(quakes[i].magnitude, minMagnitude)) depths.push_back(quakes[i].position.depth);
    if (depths.empty()) return;
    const auto percentile = [&](double share) {
        const size_t at = static_cast<size_t>(std::lround(share * static_cast<double>(depths.size() - 1)));
        std::nth_element(depths.begin(), depths.begin() + static_cast<std::ptrdiff_t>(at), depths.end());
        return static_cast<double>(depths[at]);
    };
    const double shallow = percentile(0.02), deep = percentile(0.98);
    if (!(deep > shallow)) return;
    const double rough = (deep - shallow) / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    looks.shallowKm = static_cast<float>(std::floor(shallow / step) * step);
    looks.deepKm = static_cast<float>(std::ceil(deep / step) * step);
}

float crossPixelsPerUnit(int frameHeight, float zoom) {
    const Camera& camera = viewLayouts[mainView].camera;
    const double distance =
        std::sqrt(camera.eyeX * camera.eyeX + camera.eyeY * camera.eyeY + camera.eyeZ * camera.eyeZ);
    const double halfSpan = distance * std::tan(fieldOfViewDegrees / 2.0 * 3.14159265358979323846 / 180.0);
    return static_cast<float>(frameHeight / 2.0 / halfSpan * zoom);
}
