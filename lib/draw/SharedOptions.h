// The options the viewer and tremvis-movie share, each read by one parser that both
// command lines wrap: the viewer takes them after its three files, the movie through
// its option parser. A row of sharedOptions() is all an option needs to exist in both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/MapLooks.h"
#include "draw/QuakeLooks.h"
#include "scene/CalendarDate.h"
#include "scene/Section.h"

// What the shared options chose; untouched, the viewer's own picture.
struct SharedChoices {
    SceneLooks looks;
    bool legend = false;           // the colour scale and the crosses of M3, M5 and M7
    bool depthRangeGiven = false;  // else the catalogue's own, once it is loaded
    bool fit = false;              // every view framed around the whole scene, once it is loaded
    std::string platesPath;        // the plate boundaries file to draw; empty: none
    std::optional<int32_t> windowDays;  // the time window's length; none: 30 days
    std::optional<int32_t> stepDays;    // days a step moves; none: the catalogue's span / 1800
    bool timeline = false;              // quakes over time: the viewer's window, the movie's strip
    std::optional<CalendarDay> start;   // the viewer's first window opens there, paused
    std::optional<SectionLine> section;  // a depth section along this line, in a window of its own
    MapLooks map;                  // the graticule, scale bar, north arrow, land and sea colours (plates come
                                   // from platesPath, the land's polygons from landPath)
    std::string landPath;          // the land's polygons to fill; empty: the landscape's own rings
};

// One shared option: its name, the name its value goes by in the help (nullptr for a
// flag), its help, and what it does.
struct SharedOption {
    const char* name;       // "--colour-by"
    const char* valueName;  // "magnitude|depth|age"; nullptr: a flag, which takes no value
    const char* help;       // the movie's --help (the viewer's manual page says the same)
    // Takes value (empty for a flag) into choices; returns what the option expects
    // ("a number of days from 0 to 36500") when value is refused, else an empty text.
    std::string (*take)(std::string_view value, SharedChoices& choices);
};

// Every shared option, in the order the movie's --help lists them.
const std::vector<SharedOption>& sharedOptions();

// The options the viewer takes: the shared ones, then its own (--start, which the
// movie calls --from).
const std::vector<SharedOption>& viewerOptions();

// The option of that name ("--legend") in options, or nullptr.
const SharedOption* findSharedOption(std::string_view name,
                                     const std::vector<SharedOption>& options = sharedOptions());

// Takes one option's value into choices: an empty text when taken, else the one line that
// refuses it ("option --tail-days: expected a number of days from 0 to 36500, found "x"").
std::string takeSharedOption(const SharedOption& option, std::string_view value, SharedChoices& choices);

// Takes the shared options among argv[first] to argv[argc - 1] into choices, in order, each
// as "--name value" or "--name=value"; every other word stays, in order, argc counts what is
// left and argv[argc] is null. An empty text when all were taken, else the line that refuses
// the first that was not (argv is then as it was).
// options: the table walked, the shared options unless told.
std::string takeSharedArguments(int& argc, char** argv, int first, SharedChoices& choices,
                                const std::vector<SharedOption>& options = sharedOptions());
