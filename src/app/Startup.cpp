// Start-up: the command line, the load, the start values of the shared records; and shutdown.
#include "app/Startup.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/Console.h"
#include "core/SharedState.h"
#include "playback/TimeWindowOps.h"
#include "render/PictureCache.h"

namespace {

// One step of the time window per 1800th of the catalogue's span; at least a
// day, so that playback always moves, whatever the span or the record order.
constexpr int32_t stepsPerCatalogueSpan = 1800;

void setStartViewValues() {
    resetView(viewSettings);
    viewSettings.zoomStep = startZoomStep;
    viewSettings.panStep = startPanStep;
    viewSettings.depthScaleStep = startDepthScaleStep;
    viewSettings.dragGain = startDragGain;
    timeWindow.playState = PlayState::Stopped;
}

}  // namespace

float depthDivisorFor(float depthSpan) {
    // The span is the sum of the depth extremes, negative when heights above sea
    // level outweigh the deepest quake; its magnitude keeps deeper quakes lower.
    return -std::fabs(depthSpan);
}

bool startUp(int argc, char** argv, SceneStore& store) {
    setStartViewValues();
    // Tests compare the windows with and without kept pictures; the variable
    // exists for them, and the viewer behaves the same either way.
    keptPictures.redrawEveryFrame = redrawEveryFrameRequested(std::getenv("TREMVIS_REDRAW_EVERY_FRAME"));
    if (argc < 4) {
        printLine("'tremvis' must have two valid filenames as parameters");
        printLine("usage: tremvis landscape.txt data.txt cities.txt");
        printLine("");
        return false;
    }
    if (!store.load(argv[1], argv[2], argv[3])) return false;
    if (store.quakeCount() == 0) {
        std::string message = std::string("The earthquake file \"") + argv[2] +
                              "\" holds no earthquake with a magnitude above 0";
        printLine(message.c_str());
        return false;
    }

    sceneArrays.coastPoints = store.copyCoastPoints();
    sceneArrays.quakes = store.copyQuakes();
    sceneArrays.cities = store.copyCities();
    sceneArrays.depthDivisor = depthDivisorFor(store.depthSpan());
    sceneArrays.quakeCount = store.quakeCount();
    sceneArrays.coastPointCount = store.coastPointCount();
    sceneArrays.cityCount = store.cityCount();
    if (sceneArrays.quakes == nullptr || (sceneArrays.coastPoints == nullptr && sceneArrays.coastPointCount > 0) ||
        (sceneArrays.cities == nullptr && sceneArrays.cityCount > 0)) {
        printLine("Out of memory while copying the scene");
        shutDown();
        return false;
    }

    // The whole-catalogue window, exactly as the O key leaves it.
    resetWindow();
    int32_t step = daySpan(timeWindow.windowStart, timeWindow.windowEnd) / stepsPerCatalogueSpan;
    setDateStepDays(step < 1 ? 1 : step);
    return true;
}

namespace {

// A whole number of days from 0 to 36500, all of text.
bool dayCount(const char* text, int32_t& days) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 36500) return false;
    days = static_cast<int32_t>(value);
    return true;
}

// Two depths "A,B" with A above B.
bool depthRange(const char* text, float& shallow, float& deep) {
    char* end = nullptr;
    shallow = std::strtof(text, &end);
    if (end == text || *end != ',') return false;
    const char* second = end + 1;
    deep = std::strtof(second, &end);
    return end != second && *end == '\0' && std::isfinite(shallow) && std::isfinite(deep) && shallow < deep;
}

bool refuse(const std::string& message) {
    printLine(("tremvis: " + message).c_str());
    return false;
}

}  // namespace

bool takeLookOptions(int& argc, char** argv, SceneLooks& looks, bool& legend, bool& depthRangeGiven) {
    int kept = argc < 4 ? argc : 4;
    for (int i = kept; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--biggest-on-top") {
            looks.biggestOnTop = true;
        } else if (option == "--labels-on-top") {
            looks.labelsOnTop = true;
        } else if (option == "--legend") {
            legend = true;
        } else if (option == "--colour-by") {
            const std::string value = hasValue ? argv[++i] : "";
            if (value == "magnitude") {
                looks.colourBy = ColourBy::magnitude;
            } else if (value == "depth") {
                looks.colourBy = ColourBy::depth;
            } else if (value == "age") {
                looks.colourBy = ColourBy::age;
            } else {
                return refuse("--colour-by takes magnitude, depth or age");
            }
        } else if (option == "--tail-days") {
            if (!hasValue || !dayCount(argv[++i], looks.tailDays))
                return refuse("--tail-days takes a number of days from 0 to 36500");
        } else if (option == "--depth-range") {
            if (!hasValue || !depthRange(argv[++i], looks.shallowKm, looks.deepKm))
                return refuse("--depth-range takes two depths in km, the shallower first, such as 0,30");
            depthRangeGiven = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    if (kept < argc) argv[kept] = nullptr;
    argc = kept;
    return true;
}

void shutDown() {
    delete[] sceneArrays.cities;
    delete[] sceneArrays.coastPoints;
    delete[] sceneArrays.quakes;
    sceneArrays.cities = nullptr;
    sceneArrays.coastPoints = nullptr;
    sceneArrays.quakes = nullptr;
}
