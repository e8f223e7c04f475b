// Definitions of the process-wide records; every other mutable global is a bug.
#include "SharedState.h"

SceneArrays sceneArrays;
ViewSettings viewSettings;
TimeWindow timeWindow;
KeptPictures keptPictures;
CrossRasterizer* crossRasterizer = nullptr;

int mainWindow = 0;
int topDownWindow = 0;
int southWindow = 0;
int eastWindow = 0;

int32_t dateStepDays = 1;

void setDateStepDays(int32_t days) { dateStepDays = days; }

void resetView(ViewSettings& view) {
    view.rotationX = 0.0f;
    view.rotationY = 0.0f;
    view.rotationZ = 0.0f;
    view.panX = 0.0f;
    view.panY = 0.0f;
    view.panZ = 0.0f;
    view.zoom = startZoom;
    view.depthScale = startDepthScale;
}

SceneLooks sceneLooks;
bool legendShown = false;

void resetSharedState() {
    sceneLooks = SceneLooks();
    legendShown = false;
    sceneArrays = SceneArrays();
    viewSettings = ViewSettings();
    timeWindow = TimeWindow();
    keptPictures = KeptPictures();
    crossRasterizer = nullptr;
    mainWindow = 0;
    topDownWindow = 0;
    southWindow = 0;
    eastWindow = 0;
    setDateStepDays(1);
}
