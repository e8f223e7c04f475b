// The shared options' table and the readers of their values.
#include "draw/SharedOptions.h"

#include <algorithm>
#include <cmath>

#include "draw/MapColours.h"
#include "format/OptionValues.h"

namespace {

std::string takeLegend(std::string_view, SharedChoices& choices) {
    choices.legend = true;
    return {};
}

std::string takeColourBy(std::string_view value, SharedChoices& choices) {
    const std::pair<const char*, ColourBy> names[] = {
        {"magnitude", ColourBy::magnitude}, {"depth", ColourBy::depth}, {"age", ColourBy::age}};
    for (const auto& [name, colourBy] : names) {
        if (value == name) {
            choices.looks.colourBy = colourBy;
            return {};
        }
    }
    return "magnitude, depth or age";
}

// Two depths "A,B", A above B. Both are floats in the drawing, and so is the span between
// them, which the legend's numbers and the colour map divide: each must be finite and A
// below B as floats, so a range only doubles tell apart (1e-300,2e-300) is refused with the rest.
std::string takeDepthRange(std::string_view value, SharedChoices& choices) {
    const char* expected = "two depths in km, the shallower first, such as 0,30";
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) return expected;
    float shallow = 0.0f, deep = 0.0f;
    if (!floatIn(value.substr(0, comma), -HUGE_VAL, HUGE_VAL, shallow) ||
        !floatIn(value.substr(comma + 1), -HUGE_VAL, HUGE_VAL, deep) || !(shallow < deep) ||
        !std::isfinite(deep - shallow))
        return expected;
    choices.looks.shallowKm = shallow;
    choices.looks.deepKm = deep;
    choices.depthRangeGiven = true;
    return {};
}

std::string takeBiggestOnTop(std::string_view, SharedChoices& choices) {
    choices.looks.biggestOnTop = true;
    return {};
}

std::string takeLabelsOnTop(std::string_view, SharedChoices& choices) {
    choices.looks.labelsOnTop = true;
    return {};
}

std::string takeTailDays(std::string_view value, SharedChoices& choices) {
    int64_t days = 0;
    if (!wholeNumberIn(value, 0, 36500, days)) return "a number of days from 0 to 36500";
    choices.looks.tailDays = static_cast<int32_t>(days);
    return {};
}

std::string takeSection(std::string_view value, SharedChoices& choices) {
    SectionLine line;
    if (!parseSectionLine(std::string(value).c_str(), line))
        return "LAT1,LON1,LAT2,LON2[,HALF_WIDTH_KM]: two points apart (not opposite each other), latitudes "
               "from -90 to 90, longitudes from -360 to 360, a half-width from 0.1 to 5000 km";
    choices.section = line;
    return {};
}

std::string takeCumulative(std::string_view, SharedChoices& choices) {
    choices.looks.cumulative = true;
    return {};
}

std::string takePlates(std::string_view value, SharedChoices& choices) {
    if (value.empty()) return "a plate boundaries file (tremvis-import region writes plates.txt)";
    choices.platesPath = std::string(value);
    return {};
}

std::string takeGraticule(std::string_view, SharedChoices& choices) {
    choices.map.graticule = true;
    return {};
}

std::string takeScaleBar(std::string_view, SharedChoices& choices) {
    choices.map.scaleBar = true;
    return {};
}

std::string takeNorth(std::string_view, SharedChoices& choices) {
    choices.map.north = true;
    return {};
}

std::string takeLand(std::string_view value, SharedChoices& choices) {
    if (!colourOf(value, choices.map.landColour)) return "a colour such as #2a4d1e or darkolivegreen";
    choices.map.fillsLand = true;
    return {};
}

std::string takeSea(std::string_view value, SharedChoices& choices) {
    if (!colourOf(value, choices.map.seaColour)) return "a colour such as #0a1a33 or midnightblue";
    choices.map.fillsSea = true;
    return {};
}

std::string takeLandFile(std::string_view value, SharedChoices& choices) {
    if (value.empty()) return "a land file (tremvis-import region writes land.txt)";
    choices.landPath = std::string(value);
    return {};
}

std::string takeInset(std::string_view, SharedChoices& choices) {
    choices.map.inset = true;
    return {};
}

std::string takeNoStatus(std::string_view, SharedChoices& choices) {
    choices.map.statusLine = false;
    return {};
}

std::string takeFit(std::string_view, SharedChoices& choices) {
    choices.fit = true;
    return {};
}

// A time window's length or step: 1 day to a century.
std::string takeWindowDays(std::string_view value, SharedChoices& choices) {
    int64_t days = 0;
    if (!wholeNumberIn(value, 1, 36500, days)) return "a number of days from 1 to 36500";
    choices.windowDays = static_cast<int32_t>(days);
    return {};
}

std::string takeStepDays(std::string_view value, SharedChoices& choices) {
    int64_t days = 0;
    if (!wholeNumberIn(value, 1, 36500, days)) return "a number of days from 1 to 36500";
    choices.stepDays = static_cast<int32_t>(days);
    return {};
}

std::string takeTimeline(std::string_view, SharedChoices& choices) {
    choices.timeline = true;
    return {};
}

std::string takeStart(std::string_view value, SharedChoices& choices) {
    CalendarDay day;
    if (!calendarDayOf(value, day)) return "a date YYYY-MM-DD (the viewer's calendar has no 29 February)";
    choices.start = day;
    return {};
}

}  // namespace

const std::vector<SharedOption>& viewerOptions() {
    static const std::vector<SharedOption> options = [] {
        std::vector<SharedOption> all = sharedOptions();
        all.push_back({"--start", "YYYY-MM-DD",
                       "Open the window, paused, at the first quake on or after this date", takeStart});
        return all;
    }();
    return options;
}

const std::vector<SharedOption>& sharedOptions() {
    static const std::vector<SharedOption> options = {
        {"--legend", nullptr, "The colour scale with its numbers and the crosses of M3, M5 and M7", takeLegend},
        {"--colour-by", "magnitude|depth|age",
         "Colour the crosses by magnitude (the viewer's ramp), depth (viridis) or age in the\n"
         "window (pale yellow new to deep red old)",
         takeColourBy},
        {"--depth-range", "A,B", "The depths in km the depth colours span (the catalogue's shallowest and deepest)",
         takeDepthRange},
        {"--biggest-on-top", nullptr, "Draw the quakes smallest first, so mainshocks stay seen", takeBiggestOnTop},
        {"--labels-on-top", nullptr,
         "Draw the city names last, white on a dark outline (in the small views\n"
         "without the names that would cover others)",
         takeLabelsOnTop},
        {"--tail-days", "N", "Keep each quake N days after it leaves the window, fading to the background (0)",
         takeTailDays},
        {"--cumulative", nullptr, "Keep every quake since the first frame, dimmed", takeCumulative},
        {"--fit", nullptr,
         "Frame the whole scene in every view, with a depth exaggeration that shows the\n"
         "deepest quake at a tenth to a quarter of the scene's longer side (the movie: not\n"
         "with --zoom, --pan-x, --pan-y or --end-zoom)",
         takeFit},
        {"--plates", "FILE",
         "Draw the plate boundaries of FILE (tremvis-import region writes plates.txt) at the\n"
         "surface, subduction zones with teeth on the upper plate's side",
         takePlates},
        {"--window-days", "N",
         "The time window's length: from its start to N days later, both days included, so\n"
         "N + 1 calendar days, as the viewer's 30-day window (30; the movie records a catalogue\n"
         "or --from/--to span shorter than that in a 1-day window stepping a day)",
         takeWindowDays},
        {"--step-days", "N", "Days a step moves the window: a frame of the movie (the catalogue's span / 1800)",
         takeStepDays},
        {"--timeline", nullptr,
         "The quakes' magnitudes over time, their count and the window's place: the viewer's\n"
         "Timeline window, a strip under the movie's map",
         takeTimeline},
        {"--section", "LAT1,LON1,LAT2,LON2[,KM]",
         "A depth section along the great circle from A to B of the quakes within KM (50) of it:\n"
         "the viewer's Section window, the movie's --views section or main+section",
         takeSection},
        {"--graticule", nullptr,
         "Lines of longitude and latitude every 1, 2, 5, 10, 15, 30, 45 or 90 degrees, as many as\n"
         "the view shows, labelled where they meet its edges",
         takeGraticule},
        {"--land", "COLOUR",
         "Fill the land in COLOUR (#rrggbb, #rgb or a name such as darkolivegreen) under everything:\n"
         "the polygons of --land-file, else the landscape's closed rings",
         takeLand},
        {"--sea", "COLOUR", "The background in COLOUR (#rrggbb, #rgb or a name such as midnightblue)", takeSea},
        {"--land-file", "FILE",
         "The land's polygons for --land (tremvis-import region writes land.txt: the land cut to\n"
         "its box, whose coast the landscape draws as open lines)",
         takeLandFile},
        {"--scale-bar", nullptr, "A bar of a round length in km at the foot's left", takeScaleBar},
        {"--north", nullptr, "An arrow at the foot's right that points north as the map turns", takeNorth},
        {"--no-status", nullptr, "No status line at the main view's foot", takeNoStatus},
        {"--inset", nullptr, "A small world map at the foot's right with the scene's box on it", takeInset},
    };
    return options;
}

const SharedOption* findSharedOption(std::string_view name, const std::vector<SharedOption>& options) {
    for (const SharedOption& option : options)
        if (name == option.name) return &option;
    return nullptr;
}

std::string takeSharedOption(const SharedOption& option, std::string_view value, SharedChoices& choices) {
    const std::string expected = option.take(value, choices);
    return expected.empty() ? std::string() : refusedOptionValue(option.name, expected, value);
}

std::string takeSharedArguments(int& argc, char** argv, int first, SharedChoices& choices,
                                const std::vector<SharedOption>& options) {
    std::vector<char*> kept(argv, argv + first);
    SharedChoices taken = choices;
    for (int i = first; i < argc; ++i) {
        const std::string_view word = argv[i];
        const size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string_view::npos;
        const SharedOption* option = findSharedOption(word.substr(0, equals), options);
        if (option == nullptr) {
            kept.push_back(argv[i]);
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (option->valueName == nullptr) return unwantedOptionValue(option->name);
            value = word.substr(equals + 1);
        } else if (option->valueName != nullptr) {
            if (i + 1 == argc) return missingOptionValue(option->name);
            value = argv[++i];
        }
        const std::string refusal = takeSharedOption(*option, value, taken);
        if (!refusal.empty()) return refusal;
    }
    choices = taken;
    std::copy(kept.begin(), kept.end(), argv);
    argc = static_cast<int>(kept.size());
    argv[argc] = nullptr;
    return {};
}
