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
    int32_t step = daySpanOver(timeWindow.windowStart, timeWindow.windowEnd, stepsPerCatalogueSpan);
    setDateStepDays(step < 1 ? 1 : step);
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
