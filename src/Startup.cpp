// Start-up: the command line, the prepared scene, the start values of the shared records; and shutdown.
#include "Startup.h"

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
    if (prepareScene(ScenePaths{argv[1], argv[2], argv[3]}, store, prepared) != SceneOutcome::ready) return false;
    sceneArrays = prepared.scene;
    timeWindow = prepared.window;
    setDateStepDays(prepared.stepDays);
    return true;
}

void shutDown() { sceneArrays = SceneArrays(); }

bool takeSharedOptions(int& argc, char** argv, SharedChoices& choices) {
    const std::string refusal = takeSharedArguments(argc, argv, argc < 4 ? argc : 4, choices, viewerOptions());
    if (refusal.empty()) return true;
    printLine(("tremvis: " + refusal).c_str());
    return false;
}
