// tremvis-movie's command: its settings, their checks, and the run that loads the
// three files as the viewer does, draws every frame offscreen and writes them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "draw/SharedOptions.h"
#include "movie/FrameWriters.h"
#include "movie/MoviePlan.h"

// The most frames a movie may have unless --max-frames allows more: an hour and
// six minutes at 25 frames/s, far past the viewer's own walk (span / 1800, about
// 1,800 frames), so that only a small --step-days on a long catalogue meets it.
constexpr int defaultMaxFrames = 100000;

// The options as given on the command line, before any check.
struct MovieTexts {
    std::string landscape, quakes, cities, output;
    std::string views, size, from, to, framesPerSecond, minMagnitude;
    std::string turnX, turnY, panX, panY, zoom, depthScale, maxFrames;
    bool quiet = false;
    std::string title, subtitle;
    std::string orbit, orbitPerFrame, endTurnX, endTurnY, endZoom, at, crf;
    bool dateStamp = false;
    std::string sectionTable;
    // The options shared with the viewer, in the order given, with their values ("" for a flag).
    std::vector<std::pair<const SharedOption*, std::string>> shared;
};

struct MovieSettings {
    std::string landscape, quakes, cities, output;
    OutputKind kind = OutputKind::mp4;
    MovieLayout layout = MovieLayout::mainView;
    PictureSize mainSize{650, 650};  // pixels: the main window's, or the one view's frame
    std::optional<CalendarDate> at;  // a still: the frame whose window first reaches this date
    int quality = -1;                // the video's crf; below 0 the encoder's default
    MovieWalk walk;
    int framesPerSecond = 25;
    View view = startUpView;
    int maxFrames = defaultMaxFrames;  // a walk of more frames is refused before anything is drawn
    bool quiet = false;
    MovieLooks looks;
    bool depthRangeGiven = false;  // else the catalogue's own, once it is loaded
    bool fit = false;              // every view framed around the whole scene, once it is loaded
    std::string platesPath;        // plate boundaries to draw, loaded with the scene; empty: none
    std::string landPath;          // the land's polygons to fill; empty: the landscape's rings
    bool depthScaleGiven = false;  // --depth-scale: kept under --fit
    bool timeline = false;         // the timeline's strip under the map
    std::optional<SectionLine> section;  // --section: the line of the section layouts and of the table
    std::string sectionTable;            // --section-table: the still's section quakes written here
};

// The settings the texts give; throws ToolError(exitWrongCommandLine) naming the
// first option whose value cannot be used.
MovieSettings checkedMovieSettings(const MovieTexts& texts);

// The line that says what a plan records: frames, seconds at framesPerSecond, the
// window and step, the first and last windows' dates.
std::string recordedText(const MoviePlanFacts& plan, int32_t windowDays, int32_t stepDays, double framesPerSecond);

// A warning when a plan records almost nothing (under two seconds of movie),
// saying what would give more; empty otherwise.
std::string shortMovieWarning(const MoviePlanFacts& plan, const MovieWalk& walk, double framesPerSecond);

// Loads the files (the viewer's console lines, on standard error), records the
// movie and reports on standard error. Throws ToolError; returns 0 when done.
int runMovie(const MovieSettings& settings);
