// Definitions of the process-wide records, the viewer's only mutable globals (their
// reasons beside each in SharedState.h); any other is a bug.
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

ViewerSection viewerSection;
int sectionWindow = 0;
ViewerPick viewerPick;
ViewerMarks viewerMarks;

int32_t dateStepDays = 1;

void setDateStepDays(int32_t days) { dateStepDays = days; }

View homeView = startUpView;
ViewFrame fixedViewFrames[viewCount];

void resetView(ViewSettings& view) {
    view.rotationX = homeView.rotationX;
    view.rotationY = homeView.rotationY;
    view.rotationZ = 0.0f;
    view.panX = homeView.panX;
    view.panY = homeView.panY;
    view.panZ = homeView.panZ;
    view.zoom = homeView.zoom;
    view.depthScale = homeView.depthScale;
    view.crossSize = homeView.crossSize;
}

SceneLooks sceneLooks;
bool legendShown = false;
MapLooks mapLooks;
PlateBoundaries plateBoundaries;
std::vector<float> landFill;
std::vector<std::vector<Degrees>> insetWorld;
std::unique_ptr<OverlayFont> overlayRegular;
std::unique_ptr<OverlayFont> overlayBold;

int32_t windowDays = defaultWindowDays;
bool timeControlsShown = false;
DateEntry dateEntry;
TimelineWindowRecord timeline;

void resetSharedState() {
    sceneLooks = SceneLooks();
    legendShown = false;
    mapLooks = MapLooks();
    plateBoundaries = PlateBoundaries();
    landFill.clear();
    insetWorld.clear();
    overlayRegular.reset();
    overlayBold.reset();
    sceneArrays = SceneArrays();
    viewSettings = ViewSettings();
    timeWindow = TimeWindow();
    keptPictures = KeptPictures();
    crossRasterizer = nullptr;
    homeView = startUpView;
    for (ViewFrame& frame : fixedViewFrames) frame = ViewFrame();
    mainWindow = 0;
    topDownWindow = 0;
    southWindow = 0;
    eastWindow = 0;
    viewerSection = ViewerSection();
    sectionWindow = 0;
    viewerPick = ViewerPick();
    viewerMarks = ViewerMarks();
    setDateStepDays(1);
    windowDays = defaultWindowDays;
    timeControlsShown = false;
    dateEntry = DateEntry();
    timeline = TimelineWindowRecord();
}
