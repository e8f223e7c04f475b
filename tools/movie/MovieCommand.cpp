// The movie run: the viewer's start-up on the three files, then worker processes
// (movie/DrawingWorkers.h) that draw the frames and read them back into shared memory
// while this one encodes them in order.
#include "movie/MovieCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "common/AtomicFile.h"
#include "common/CommandLine.h"
#include "common/ProgressBar.h"
#include "common/StopSignals.h"
#include "common/ToolError.h"
#include "draw/Cameras.h"
#include "draw/SharedOptions.h"
#include "movie/DrawingWorkers.h"
#include "draw/LandFill.h"
#include "draw/MapColours.h"
#include "movie/MovieFraming.h"
#include "scene/PrepareScene.h"
#include "scene/Processors.h"
#include "scene/SectionTable.h"
#include "scene/SceneStore.h"

namespace {

// A date of the viewer's 365-day calendar: YYYY-MM-DD, February always 28 days.
CalendarDate calendarDate(const char* option, const std::string& text) {
    CalendarDay day;
    if (!calendarDayOf(text, day))
        badOptionValue(option, "a date YYYY-MM-DD (the viewer's calendar has no 29 February)", text);
    return CalendarDate(day);
}

using Clock = std::chrono::steady_clock;

// The bar's words: frames done of all and frames per second.
std::string progressText(int64_t done, int64_t total, double seconds) {
    char text[96];
    std::snprintf(text, sizeof text, "%lld/%lld frames  %.0f frames/s", static_cast<long long>(done),
                  static_cast<long long>(total), seconds > 0.0 ? done / seconds : 0.0);
    return text;
}

// A rate as the summary gives it: whole rates as integers, others to two places.
std::string rateText(double framesPerSecond) {
    char text[32];
    if (framesPerSecond == std::floor(framesPerSecond)) {
        std::snprintf(text, sizeof text, "%.0f", framesPerSecond);
    } else {
        std::snprintf(text, sizeof text, "%.2f", framesPerSecond);
    }
    return text;
}

// The still's section quakes as a table, named only when complete.
void writeSectionTableFile(const std::string& path, const SceneArrays& scene, const SectionShown& section,
                           const TimeWindow& window, const MovieSettings& settings) {
    const std::string text =
        sectionTableText(scene, section.line, section.quakes, window, settings.view.minMagnitude);
    AtomicFile file;
    if (!file.open(path) || std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size() ||
        !file.commit())
        throw ToolError(exitFileError, file.error().empty() ? path + ": cannot be written" : file.error());
    if (!settings.quiet)
        std::fprintf(stderr, "tremvis-movie: wrote %s: %ld quakes of the section\n", path.c_str(),
                     static_cast<long>(std::count(text.begin(), text.end(), '\n')) - 1);
}

}  // namespace

std::string recordedText(const MoviePlanFacts& plan, int32_t windowDays, int32_t stepDays, double framesPerSecond) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "recorded %lld frame%s (%.1f s): a %d-day window (both ends included) stepping %d day%s, "
                  "from %s - %s to %s - %s",
                  static_cast<long long>(plan.frames), plan.frames == 1 ? "" : "s", plan.frames / framesPerSecond,
                  windowDays, stepDays, stepDays == 1 ? "" : "s", plan.first.windowStart.text(),
                  plan.first.windowEnd.text(), plan.last.windowStart.text(), plan.last.windowEnd.text());
    return text;
}

std::string shortMovieWarning(const MoviePlanFacts& plan, const MovieWalk& walk, double framesPerSecond) {
    if (plan.frames >= 2 * framesPerSecond) return "";
    if (plan.frames == 1) {
        if (walk.to && !plan.first.windowEnd.isBefore(*walk.to))
            return std::string("warning: one frame only: the first window (") + plan.first.windowStart.text() +
                   " - " + plan.first.windowEnd.text() + ") already reaches --to; a shorter --window-days or a "
                   "later --to gives more";
        return std::string("warning: one frame only: the first window (") + plan.first.windowStart.text() + " - " +
               plan.first.windowEnd.text() + ") already holds the last quake; a shorter --window-days gives more";
    }
    return "warning: only " + std::to_string(plan.frames) + " frames, under 2 s at " + rateText(framesPerSecond) +
           " frames/s; a lower --fps shows each for longer";
}

MovieSettings checkedMovieSettings(const MovieTexts& texts) {
    MovieSettings settings;
    settings.landscape = texts.landscape;
    settings.quakes = texts.quakes;
    settings.cities = texts.cities;
    settings.output = texts.output;
    settings.quiet = texts.quiet;
    if (!texts.at.empty()) settings.at = calendarDate("--at", texts.at);
    settings.kind = outputKindOf(texts.output, settings.at.has_value());
    if (settings.at && settings.kind != OutputKind::pngStill)
        throw CommandLineError("option --at gives one picture: name the output NAME.png");
    if (settings.at && !texts.to.empty())
        throw CommandLineError("option --at takes the place of --to: give one of them");
    if (!texts.views.empty()) {
        const std::pair<const char*, MovieLayout> layouts[] = {{"main", MovieLayout::mainView},
                                                                {"all", MovieLayout::allViews},
                                                                {"top", MovieLayout::topDownView},
                                                                {"south", MovieLayout::southView},
                                                                {"east", MovieLayout::eastView},
                                                                {"section", MovieLayout::sectionView},
                                                                {"main+section", MovieLayout::mainAndSection}};
        bool known = false;
        for (const auto& [name, layout] : layouts)
            if (texts.views == name) {
                settings.layout = layout;
                known = true;
            }
        if (!known) badOptionValue("--views", "main, top, south, east, all, section or main+section", texts.views);
    }
    // The section alone keeps the section window's shape unless --size says otherwise.
    if (settings.layout == MovieLayout::sectionView) settings.mainSize = {sectionWindowWidth, sectionWindowHeight};
    if (!texts.size.empty()) {
        if (settings.layout == MovieLayout::allViews)
            throw CommandLineError("option --size applies to one view: the four windows keep the viewer's sizes");
        const char* expected = "a size in pixels from 16 to 4096, N or WIDTHxHEIGHT";
        const size_t cross = texts.size.find('x');
        int width = 0, height = 0;
        if (cross == std::string::npos) {
            takeWholeNumber("--size", texts.size, 16, 4096, expected, width);
            height = width;
        } else {
            int64_t wide = 0, high = 0;
            if (!wholeNumberIn(std::string_view(texts.size).substr(0, cross), 16, 4096, wide) ||
                !wholeNumberIn(std::string_view(texts.size).substr(cross + 1), 16, 4096, high))
                badOptionValue("--size", expected, texts.size);
            width = static_cast<int>(wide);
            height = static_cast<int>(high);
        }
        settings.mainSize = {width, height};
    }
    const PictureSize frame = layoutSize(settings.layout, settings.mainSize);
    if (isYuvKind(settings.kind) && (frame.width % 2 != 0 || frame.height % 2 != 0))
        badOptionValue("--size", "an even number of pixels for H.264 and VP9", texts.size);
    if (!texts.crf.empty()) {
        if (!isYuvKind(settings.kind))
            throw CommandLineError("option --crf applies to .mp4 and .webm output");
        takeWholeNumber("--crf", texts.crf, 0, settings.kind == OutputKind::mp4 ? 51 : 63,
                        settings.kind == OutputKind::mp4 ? "a quality from 0 to 51 (H.264)"
                                                         : "a quality from 0 to 63 (VP9)",
                        settings.quality);
    }
    if (!texts.from.empty()) settings.walk.from = calendarDate("--from", texts.from);
    if (!texts.to.empty()) settings.walk.to = calendarDate("--to", texts.to);
    if (settings.at) settings.walk.to = settings.at;
    // The walk ends at --at for a still, so the message names the one given.
    if (settings.walk.from && settings.walk.to && settings.walk.to->isBefore(*settings.walk.from))
        throw CommandLineError(settings.at ? "option --at: " + texts.at + " lies before --from " + texts.from
                                           : "option --to: " + texts.to + " lies before --from " + texts.from);
    takeWholeNumber("--fps", texts.framesPerSecond, 1, 120, "frames per second from 1 to 120",
                    settings.framesPerSecond);
    takeFloat("--min-magnitude", texts.minMagnitude, -100.0, 100.0, "a magnitude", settings.view.minMagnitude);
    takeFloat("--turn-x", texts.turnX, -1e6, 1e6, "degrees", settings.view.rotationX);
    takeFloat("--turn-y", texts.turnY, -1e6, 1e6, "degrees", settings.view.rotationY);
    takeFloat("--pan-x", texts.panX, -1e6, 1e6, "scene units", settings.view.panX);
    takeFloat("--pan-y", texts.panY, -1e6, 1e6, "scene units", settings.view.panY);
    takeFloat("--zoom", texts.zoom, 1e-6, 1e6, "a zoom above 0", settings.view.zoom);
    takeFloat("--depth-scale", texts.depthScale, -1e6, 1e6, "a depth scale", settings.view.depthScale);
    settings.depthScaleGiven = !texts.depthScale.empty();
    takeWholeNumber("--max-frames", texts.maxFrames, 1, 1000000000, "a number of frames from 1 to 1000000000",
                    settings.maxFrames);

    // The options the viewer takes too, read as it reads them, in the order given.
    SharedChoices shared;
    for (const auto& [option, value] : texts.shared) {
        const std::string refusal = takeSharedOption(*option, value, shared);
        if (!refusal.empty()) throw CommandLineError(refusal);
    }
    settings.looks.scene = shared.looks;
    settings.looks.overlay.legend = shared.legend;
    settings.depthRangeGiven = shared.depthRangeGiven;
    settings.fit = shared.fit;
    settings.platesPath = shared.platesPath;
    settings.looks.map = shared.map;
    settings.landPath = shared.landPath;
    for (const auto& [option, text] : {std::pair<const char*, const std::string&>{"--zoom", texts.zoom},
                                       {"--pan-x", texts.panX}, {"--pan-y", texts.panY}, {"--end-zoom", texts.endZoom}})
        if (settings.fit && !text.empty())
            throw CommandLineError(std::string("option ") + option +
                                   ": --fit chooses the zoom and the pan; give one of them");
    settings.walk.windowDays = shared.windowDays.value_or(settings.walk.windowDays);
    settings.walk.windowGiven = shared.windowDays.has_value();
    settings.walk.stepDays = shared.stepDays.value_or(settings.walk.stepDays);
    settings.timeline = shared.timeline;
    settings.section = shared.section;
    if (showsSection(settings.layout) && !settings.section)
        throw CommandLineError("option --views " + texts.views + " needs --section");
    settings.sectionTable = texts.sectionTable;
    if (!settings.sectionTable.empty() && (!settings.section || !settings.at))
        throw CommandLineError("option --section-table writes the section of a still: give --section and --at");
    CameraPath& path = settings.looks.path;
    if (!texts.orbit.empty() && !texts.orbitPerFrame.empty())
        throw CommandLineError("options --orbit and --orbit-per-frame: give one of them");
    takeFloat("--orbit", texts.orbit, -1e6, 1e6, "degrees", path.orbitDegrees);
    takeFloat("--orbit-per-frame", texts.orbitPerFrame, -1e6, 1e6, "degrees", path.orbitDegrees);
    path.orbitPerFrame = !texts.orbitPerFrame.empty();
    const auto endPose = [](const char* option, const std::string& text, double low, const char* expected,
                            std::optional<float>& value) {
        float number = 0.0f;
        takeFloat(option, text, low, 1e6, expected, number);
        if (!text.empty()) value = number;
    };
    endPose("--end-turn-x", texts.endTurnX, -1e6, "degrees", path.endRotationX);
    endPose("--end-turn-y", texts.endTurnY, -1e6, "degrees", path.endRotationY);
    endPose("--end-zoom", texts.endZoom, 1e-6, "a zoom above 0", path.endZoom);
    OverlayContent& overlay = settings.looks.overlay;
    overlay.title = texts.title;
    overlay.subtitle = texts.subtitle;
    overlay.dateStamp = texts.dateStamp;
    return settings;
}

int runMovie(const MovieSettings& settings) {
    av_log_set_level(AV_LOG_ERROR);
    // From here on Ctrl-C stops the run at the next check, whatever it is doing.
    takeStopSignals(StopRule::stopAtNextCheck);
    // A drawing process that has ended shows as an ended report stream, not as SIGPIPE.
    ignoreBrokenPipes();
    SceneStore store;
    PreparedScene prepared;
    const ScenePaths paths{settings.landscape.c_str(), settings.quakes.c_str(), settings.cities.c_str()};
    // The loader's lines go where the movie's own do, so that a failed run ends its
    // story on one stream.
    switch (prepareScene(paths, store, prepared, stderr)) {
    case SceneOutcome::ready:
        break;
    case SceneOutcome::notRead:
        throw ToolError(exitFileError, "the three files did not load; nothing written");
    case SceneOutcome::noQuakes:
        throw ToolError(exitBadInput, "the three files did not load; nothing written");
    }
    const SceneArrays& scene = prepared.scene;
    PlateBoundaries plates;
    if (!settings.platesPath.empty() &&
        !loadPlateBoundaries(settings.platesPath.c_str(), scene.centreX, scene.centreY, plates))
        throw ToolError(exitBadInput, "the plates file did not load; nothing written");
    MovieWalk walk = settings.walk;
    // A still walks a day at a time, so that its window ends on the day asked for.
    if (settings.at) {
        walk.windowGiven = true;
        if (walk.stepDays == 0) walk.stepDays = 1;
    }
    const bool fitted = fitWalkToSpan(walk, recordedSpanDays(scene.quakes, scene.quakeCount, walk));
    // Without --step-days the walk steps as the viewer's P does.
    if (walk.stepDays <= 0) walk.stepDays = prepared.stepDays;

    TimeWindow firstWindow;
    if (!openMovieWindow(firstWindow, scene.quakes, scene.quakeCount, walk))
        throw ToolError(exitBadInput, std::string("no quake on or after --from ") +
                                          (walk.from ? walk.from->text() : "") + "; nothing written");
    if (walk.to && walk.to->isBefore(firstWindow.windowStart))
        throw ToolError(exitBadInput, std::string("no quake on or before ") + (settings.at ? "--at " : "--to ") +
                                          walk.to->text() + ": the first lies on " + firstWindow.windowStart.text() +
                                          "; nothing written");
    const MoviePlanFacts plan = planMovie(firstWindow, scene.quakes, scene.quakeCount, walk, settings.maxFrames);
    if (plan.frames > settings.maxFrames)
        throw CommandLineError("the walk takes more than " + std::to_string(settings.maxFrames) +
                               " frames: --max-frames allows more, a larger --step-days takes fewer");
    MovieLooks looks = settings.looks;
    if (!settings.platesPath.empty()) looks.map.plates = &plates;
    if (looks.map.graticule || looks.map.inset) looks.map.bounds = sceneBounds(scene);
    // Any look at all asks for a picture a room can read.
    looks.map.readable =
        !looksArePlain(looks.scene) || overlayShowsAnything(looks.overlay) || !mapLooksArePlain(looks.map);
    const std::vector<std::vector<Degrees>> insetWorld =
        looks.map.inset ? insetRings(insetWorldLandText, insetSpacingDegrees) : std::vector<std::vector<Degrees>>{};
    if (looks.map.inset) looks.map.insetWorld = &insetWorld;
    std::vector<float> land;
    if (looks.map.fillsLand) {
        if (!sceneLandTriangles(settings.landPath, scene, land))
            throw ToolError(exitBadInput, "the land file did not load; nothing written");
        looks.map.landTriangles = &land;
    }
    View view = settings.view;
    if (settings.fit)
        fitMovieViews(scene, settings.layout, settings.mainSize, looks.path, plan.frames, settings.depthScaleGiven,
                      movieFitArea(looks, settings.layout, settings.mainSize), view, looks.frames);
    if (!settings.depthRangeGiven)
        robustDepthRange(scene.quakes, scene.quakeCount, looks.scene, settings.view.minMagnitude);
    looks.scene.depthDarkEnd = readableDepthDarkEnd(looks.map.fillsSea ? looks.map.seaColour : backgroundColour);
    looks.pastFrom = firstWindow.firstIndex;
    looks.overlay.looks = looks.scene;
    looks.overlay.windowDays = walk.windowDays;
    // The legend's crosses are drawn at the size the view draws them.
    looks.overlay.zoom = view.zoom * view.crossSize;
    if (layoutView(settings.layout) > mainView) looks.overlay.viewName = viewLayouts[layoutView(settings.layout)].title;
    // Found once, before the workers fork: each draws from the same band.
    SectionShown section;
    if (settings.section) {
        section = showSection(scene, *settings.section, usableProcessorCount());
        looks.section = &section;
    }
    int64_t total = plan.frames;
    if (settings.at) {
        firstWindow = plan.last;
        total = 1;
    }
    const int gifDelay = gifFrameDelayHundredths(settings.framesPerSecond);
    const double shownRate =
        settings.kind == OutputKind::gif ? 100.0 / gifDelay : static_cast<double>(settings.framesPerSecond);

    // The strip's dots are made once, before the drawing processes are forked with them.
    TimelineCatalogue strip;
    if (settings.timeline) {
        strip = timelineCatalogue(scene, looks.scene, layoutSize(settings.layout, settings.mainSize).width,
                                  timelineStartHeight);
        looks.timeline = &strip;
    }
    const PictureSize size = movieFrameSize(settings.layout, settings.mainSize, looks);
    if (stopRequested()) throw ToolError(exitInterrupted, "interrupted; nothing written");
    const Clock::time_point start = Clock::now();
    const int workerCount = static_cast<int>(
        std::min<int64_t>(total, DrawingWorkers::suitableCount(static_cast<size_t>(size.width) * size.height * 4)));
    // The workers are forked before the encoder starts any thread.
    DrawingWorkers workers(workerCount, settings.kind, settings.layout, settings.mainSize, walk, total, scene, view,
                           firstWindow, looks);
    std::unique_ptr<FrameWriter> writer =
        openFrameWriter(settings.kind, settings.output, size.width, size.height, settings.framesPerSecond,
                        settings.quality);
    // Whatever ends the run, a message printed after the bar starts on a line of its own.
    ProgressBar bar(!settings.quiet && isatty(STDERR_FILENO) ? stderr : nullptr);
    double encodingSeconds = 0.0;
    Clock::time_point shown = start;
    for (int64_t written = 0; written < total;) {
        if (stopRequested()) throw ToolError(exitInterrupted, "interrupted; nothing written");
        const uint8_t* frame = workers.nextFrame();
        const Clock::time_point begun = Clock::now();
        writer->write(frame);
        const Clock::time_point now = Clock::now();
        encodingSeconds += std::chrono::duration<double>(now - begun).count();
        workers.release();
        ++written;
        if (now - shown > std::chrono::milliseconds(100) || written == total) {
            const double seconds = std::chrono::duration<double>(now - start).count();
            bar.show(static_cast<double>(written) / static_cast<double>(total), progressText(written, total, seconds),
                     seconds);
            shown = now;
        }
    }
    // The commit point: a stop that comes from here on waits for the end, so that the run
    // ends as interrupted before it and as done once the movie is in place.
    holdStopSignals();
    if (stopRequested()) throw ToolError(exitInterrupted, "interrupted; nothing written");
    writer->finish();
    if (!settings.sectionTable.empty()) writeSectionTableFile(settings.sectionTable, scene, section, firstWindow, settings);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    bar.clear();
    // Said once the movie is written, so a run that fails prints its one line alone.
    if (!settings.quiet) {
        if (settings.kind == OutputKind::gif && shownRate != settings.framesPerSecond)
            std::fprintf(stderr,
                         "tremvis-movie: a GIF shows each frame for whole hundredths of a second: %d frames/s plays "
                         "as %s frames/s (%d/100 s a frame)\n",
                         settings.framesPerSecond, rateText(shownRate).c_str(), gifDelay);
        if (fitted)
            std::fprintf(stderr,
                         "tremvis-movie: the quakes recorded span %d days, less than the %d-day window: "
                         "a 1-day window stepping a day instead\n",
                         recordedSpanDays(scene.quakes, scene.quakeCount, walk), settings.walk.windowDays);
        if (settings.at) {
            std::fprintf(stderr, "tremvis-movie: recorded one picture: the %d-day window %s - %s\n", walk.windowDays,
                         firstWindow.windowStart.text(), firstWindow.windowEnd.text());
        } else {
            std::fprintf(stderr, "tremvis-movie: %s\n",
                         recordedText(plan, walk.windowDays, walk.stepDays, shownRate).c_str());
            const std::string warning = shortMovieWarning(plan, walk, shownRate);
            if (!warning.empty()) std::fprintf(stderr, "tremvis-movie: %s\n", warning.c_str());
        }
    }
    // A still has no frame rate and no frames per second worth telling.
    if (!settings.quiet && settings.at)
        std::fprintf(stderr, "tremvis-movie: wrote %s: one %dx%d picture in %.1f s\n", settings.output.c_str(),
                     size.width, size.height, seconds);
    else if (!settings.quiet)
        std::fprintf(stderr,
                     "tremvis-movie: wrote %s: %lld frames of %dx%d at %s frames/s in %.1f s (%.0f frames/s; "
                     "drawing %.1f s and reading back %.1f s in %d processes, encoding %.1f s)\n",
                     settings.output.c_str(), static_cast<long long>(total), size.width, size.height,
                     rateText(shownRate).c_str(), seconds, seconds > 0.0 ? total / seconds : 0.0, workers.drawingSeconds(),
                     workers.readingSeconds(), workerCount, encodingSeconds);
    return 0;
}
