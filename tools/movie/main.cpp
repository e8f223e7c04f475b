// tremvis-movie: the viewer's playback, drawn offscreen, as an MP4, a GIF or PNG frames.
#include <cstdio>

#include "common/CommandLine.h"
#include "movie/MovieCommand.h"
#include "common/ToolError.h"

namespace {

const char* const description =
    "Records what pressing P in tremvis shows: a 30-day window opened at the first quake and\n"
    "stepped on until it has passed the last, one frame a step, drawn as the viewer draws it,\n"
    "without a display. OUTPUT ending in .mp4 gives H.264 video, .webm VP9 video, .gif a looping\n"
    "GIF, and a .png name with a frame number (frames/%05d.png) one PNG per frame; with --at, a\n"
    ".png name gives one picture.\n"
    "Exit status: 0 done, 1 bad input, 2 wrong command line, 3 an input not read or the output\n"
    "not written, 4 no offscreen OpenGL, 130 interrupted (nothing is left behind).";

int runMovieTool(int argc, char** argv) {
    CLI::App app(description, "tremvis-movie");
    prepareToolApp(app);
    MovieTexts texts;
    app.add_option("LANDSCAPE", texts.landscape, "The coast outline, as the viewer reads it")->required();
    app.add_option("QUAKES", texts.quakes, "The earthquake catalogue")->required();
    app.add_option("CITIES", texts.cities, "The cities")->required();
    app.add_option("-o,--output", texts.output, "The movie: NAME.mp4, NAME.webm, NAME.gif or frames/%05d.png")
        ->option_text("OUTPUT")
        ->required();
    app.add_option("--views", texts.views,
                   "main (the main view, by default), top, south or east (one small view alone, at\n"
                   "--size, with its name), all (the four windows), and with --section: section (the\n"
                   "section alone, 650x300 unless --size says) or main+section (the section under the main view)")
        ->option_text("main|top|south|east|all|section|main+section");
    app.add_option("--size", texts.size,
                   "The frame of one view in pixels: N square (650) or WIDTHxHEIGHT (1920x1080);\n"
                   "a wider frame sees more to the sides, a taller one more above and below")
        ->option_text("N|WxH");
    app.add_option("--from", texts.from, "Open the window at the first quake on or after this date")
        ->option_text("YYYY-MM-DD");
    app.add_option("--to", texts.to, "End with the first frame whose window reaches this date")
        ->option_text("YYYY-MM-DD");
    app.add_option("--fps", texts.framesPerSecond, "Frames per second of the movie (25; a GIF plays at 100 / a whole\n"
                   "number of hundredths, so 30 plays as 33.33 and anything above 50 as 50)")->option_text("N");
    app.add_option("--min-magnitude", texts.minMagnitude, "Hide quakes below this magnitude (0)")->option_text("M");
    app.add_option("--turn-x", texts.turnX, "Turn about the view's x axis, as an up-down drag does (0)")
        ->option_text("DEGREES");
    app.add_option("--turn-y", texts.turnY, "Turn about the view's y axis, as a sideways drag does (0)")
        ->option_text("DEGREES");
    app.add_option("--pan-x", texts.panX, "Pan along x, as Right and Left do, 0.25 a key (0)")->option_text("UNITS");
    app.add_option("--pan-y", texts.panY, "Pan along y, as Up and Down do (0)")->option_text("UNITS");
    app.add_option("--zoom", texts.zoom, "Zoom, as A and Z set it, 0.07 a key (1)")->option_text("Z");
    app.add_option("--end-turn-x", texts.endTurnX, "The last frame's --turn-x, reached in equal steps")
        ->option_text("DEGREES");
    app.add_option("--end-turn-y", texts.endTurnY, "The last frame's --turn-y, reached in equal steps")
        ->option_text("DEGREES");
    app.add_option("--end-zoom", texts.endZoom, "The last frame's --zoom, reached in equal steps")->option_text("Z");
    app.add_option("--orbit", texts.orbit,
                   "Turn the map about its vertical axis by this much over the movie; positive turns it\n"
                   "anticlockwise as seen from above (0)")
        ->option_text("DEGREES");
    app.add_option("--orbit-per-frame", texts.orbitPerFrame, "As --orbit, this much each frame")
        ->option_text("DEGREES");
    app.add_option("--depth-scale", texts.depthScale, "Depth exaggeration, as X and S set it, 0.3 a key (8)")
        ->option_text("D");
    app.add_option("--max-frames", texts.maxFrames,
                   "Refuse a walk of more frames than this (100000); the default walk takes about 1800")
        ->option_text("N");
    app.add_option("--title", texts.title, "A title at the top left, in a scalable font")->option_text("TEXT");
    app.add_option("--subtitle", texts.subtitle, "A smaller line beneath the title")->option_text("TEXT");
    app.add_flag("--date-stamp", texts.dateStamp, "The window's end date, large, at the top right");
    // The options the viewer takes too: its parser reads their values, once the words are known.
    for (const SharedOption& option : sharedOptions()) {
        if (option.valueName == nullptr) {
            app.add_flag_callback(option.name, [&texts, &option] { texts.shared.emplace_back(&option, ""); },
                                  option.help);
        } else {
            app.add_option_function<std::string>(
                   option.name, [&texts, &option](const std::string& value) { texts.shared.emplace_back(&option, value); },
                   option.help)
                ->option_text(option.valueName);
        }
    }
    app.add_option("--at", texts.at, "One picture: the window ending on this date, as NAME.png")
        ->option_text("YYYY-MM-DD");
    app.add_option("--section-table", texts.sectionTable,
                   "With --section and --at: the still's section quakes as a table (date, time, latitude,\n"
                   "longitude, depth, magnitude, along_km, across_km)")
        ->option_text("FILE");
    app.add_option("--crf", texts.crf, "Constant quality of .mp4 (H.264, 0-51, 18) or .webm (VP9, 0-63, 31)")
        ->option_text("N");
    app.add_flag("-q,--quiet", texts.quiet, "No progress bar and no summary line");
    if (const std::optional<int> status = parseToolCommandLine(app, argc, argv, stdout, stderr)) return *status;
    return runMovie(checkedMovieSettings(texts));
}

}  // namespace

int main(int argc, char** argv) {
    return runTool("tremvis-movie", [&] { return runMovieTool(argc, argv); },
                   UnforeseenEnds{exitFileError, exitFileError, nullptr});
}
