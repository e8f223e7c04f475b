// Start-up: the command line, the prepared scene, the start values of the shared records; and shutdown.
#include "Startup.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "SharedState.h"
#include "draw/PictureCache.h"
#include "scene/Console.h"

namespace {

void setStartViewValues() {
    resetView(viewSettings);
    viewSettings.zoomStep = startZoomStep;
    viewSettings.panStep = startPanStep;
    viewSettings.depthScaleStep = startDepthScaleStep;
    viewSettings.dragGain = startDragGain;
    timeWindow.playState = PlayState::Stopped;
}

}  // namespace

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
    PreparedScene prepared;
    if (!prepareScene(ScenePaths{argv[1], argv[2], argv[3]}, store, prepared)) return false;
    sceneArrays = prepared.scene;
    timeWindow = prepared.window;
    setDateStepDays(prepared.stepDays);
    return true;
}

void shutDown() { sceneArrays = SceneArrays(); }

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
