// The viewer's process-wide records, which its callbacks read and change from the one
// GLUT thread; the libraries take what they need of them as parameters. They are
// globals because GLUT's callbacks take no pointer of ours: what one callback leaves
// for the next has nowhere else to live. Each says beside it what it carries across.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DateEntry.h"
#include "draw/Cameras.h"
#include "draw/MapLooks.h"
#include "draw/OverlayText.h"
#include "draw/PictureCache.h"
#include "draw/QuakeLooks.h"
#include "draw/TimelineDrawing.h"
#include "draw/View.h"
#include "draw/ViewGeometry.h"
#include "scene/Scene.h"
#include "scene/TimeWindowOps.h"
#include "SectionState.h"

// The start-up steps of the keys and the drag, set at start-up and never changed.
constexpr float startZoomStep = 0.07f;       // zoom per A or Z
constexpr float startPanStep = 0.25f;        // pan per arrow key
constexpr float startDepthScaleStep = 0.3f;  // depth scale per X or S
constexpr float startDragGain = 0.4f;        // degrees per pixel of drag

// The viewer's view: what its pictures are drawn with (View), and what only its
// controls read: the turn about z, the steps and the mouse anchor.
struct ViewSettings : View {
    float rotationZ = 0.0f;  // degrees; no view reads it
    float zoomStep = 0.0f;
    float panStep = 0.0f;
    float depthScaleStep = 0.0f;
    float dragGain = 0.0f;     // degrees per pixel of drag
    float dragAnchorX = 0.0f;  // window pixels
    float dragAnchorY = 0.0f;  // window pixels
    // After a fit, A and Z change the zoom and X and S the depth scale by their step's
    // share of the start value (0.07 of the zoom), not by the step itself.
    bool stepsInProportion = false;
};

// The four windows' kept pictures, in the order of viewLayouts (main, top
// down, south, east). With redrawEveryFrame (TREMVIS_REDRAW_EVERY_FRAME at
// start-up) every frame draws the scene anew, as tests compare.
struct KeptPictures {
    KeptPicture windows[4];
    KeptPicture section;  // the section window's, while it is open
    bool redrawEveryFrame = false;
};

// Draws the quake crosses sooner than immediate mode (draw/RasterDrawing.h):
// main makes one, and without it (nullptr) GL draws them in immediate mode.
class CrossRasterizer;
extern CrossRasterizer* crossRasterizer;

// The scene start-up loaded (the store's own arrays), the view the controls change,
// the time window the keys and the timer move, and each window's kept picture: what
// every display routine draws from.
extern SceneArrays sceneArrays;
extern ViewSettings viewSettings;
extern TimeWindow timeWindow;
extern KeptPictures keptPictures;

// The looks the viewer's command line asked for after its three files (the
// viewer's own picture by default), and whether the main window shows a legend.
extern SceneLooks sceneLooks;
extern bool legendShown;

// The map the command line asked for beside the scene (draw/MapLooks.h; nothing by
// default), and the plate boundaries it draws, loaded once at start-up like the scene.
extern MapLooks mapLooks;
extern PlateBoundaries plateBoundaries;
extern std::vector<float> landFill;  // the land's triangles (draw/LandFill.h), made once
extern std::vector<std::vector<Degrees>> insetWorld;  // the inset's world (draw/InsetMap.h), read once

// The scalable fonts the main window's map texts are laid over in, opened at start-up only
// when a map option lays texts (the movie's DejaVu Sans and its bold).
extern std::unique_ptr<OverlayFont> overlayRegular;
extern std::unique_ptr<OverlayFont> overlayBold;

// Days by which every time-window step of the keys and the timer moves both dates;
// start-up sets it once from the catalogue's span, at least 1.
extern int32_t dateStepDays;

// Sets dateStepDays.
void setDateStepDays(int32_t days);

// The length in days of every window the keys, the timer, the date entry and a click
// on the timeline open, and of the open one: 30 until --window-days, { or } change it.
extern int32_t windowDays;

// Whether +, -, { or } has been pressed: from then on the status band shows the step
// and the window's length, so a change of either shows at once.
extern bool timeControlsShown;

// The date entry J opens at the foot of the main window.
extern DateEntry dateEntry;

// What the Timeline window's last picture showed, so that it is drawn again only
// when one of them changes.
struct TimelineShown {
    int width = 0;
    int height = 0;
    int firstIndex = 0;
    int endIndex = 0;
    int64_t startDay = 0;
    int64_t endDay = 0;
    float minMagnitude = 0.0f;
};

// The Timeline window: its GLUT id (0 while closed), whether --timeline asked for it at
// start, the catalogue's dots for its size (made again when the size changes) and
// what its picture shows.
struct TimelineWindowRecord {
    int window = 0;
    bool asked = false;
    TimelineCatalogue catalogue;
    TimelineShown shown;
};
extern TimelineWindowRecord timeline;

// GLUT ids of the four windows, set once as each is created.
extern int mainWindow;
extern int topDownWindow;
extern int southWindow;
extern int eastWindow;

// The section (--section, or a line drawn after c), its window's GLUT id while it
// is open (0 otherwise), the picked quake and the marks over the pictures: the
// viewer's answers to the pointer and to its own keys, read by the display routines.
extern ViewerSection viewerSection;
extern int sectionWindow;
extern ViewerPick viewerPick;
extern ViewerMarks viewerMarks;

// The view Home restores: startUpView, or the fitted view the viewer started with
// under --fit. Only its turns, pans, zoom and depth scale are used.
extern View homeView;

// How the fixed views frame the scene, indexed by ViewIndex (the main view's unused):
// the viewer's own fixed views until --fit or the f key fits them.
extern ViewFrame fixedViewFrames[viewCount];

// Puts view's turns (the unused turn about z included) and pans, its zoom, its depth
// scale and its crosses' size to homeView's; the minimum magnitude, the steps and the drag anchor stay.
void resetView(ViewSettings& view);

// Puts every process-wide variable back to its value before main runs
// (zeros, default dates, dateStepDays 1); frees nothing. Tests call it in SetUp.
void resetSharedState();
