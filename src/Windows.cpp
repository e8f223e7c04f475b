// Window set-up and the four display routines, which draw the viewer's records
// with the frame pieces.
#include "Windows.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "Controls.h"
#include "Marks.h"
#include "Pointer.h"
#include "SectionWindow.h"
#include "MapChoices.h"
#include "SharedState.h"
#include "TimeControls.h"
#include "Timer.h"
#include "TimelineWindow.h"
#include "WindowTarget.h"
#include "draw/BandNote.h"
#include "draw/Cameras.h"
#include "draw/PictureCache.h"
#include "draw/QuakeLooks.h"
#include "draw/ViewerLegend.h"
#include "draw/SceneDrawing.h"
#include "scene/Console.h"

static int createView(int view) {
    const ViewLayout& layout = viewLayouts[view];
    glutInitWindowSize(layout.width, layout.height);
    glutInitWindowPosition(layout.x, layout.y);
    return glutCreateWindow(layout.title);
}

// The windows' GLUT ids in the order of viewLayouts.
static int windowOf(int view) {
    const int windows[viewCount] = {mainWindow, topDownWindow, southWindow, eastWindow};
    return windows[view];
}

// The picture state a window would draw now, in the frame (size, viewport) of
// the picture it shows: a new frame comes with GLUT's own redisplay.
static PictureState currentState(int view, const PictureState& frame) {
    PictureState state = view == mainView
                             ? mainPictureState(viewSettings, timeWindow, frame.width, frame.height, frame.viewport)
                             : fixedPictureState(viewSettings, timeWindow, frame.width, frame.height, frame.viewport);
    addLooksToState(state, sceneLooks, view == mainView && legendShown, timeWindow);
    if (view != mainView) addFrameToState(state, fixedViewFrames[view]);
    if (view == mainView) formViewerBandNote(state.bandNote);
    addMarksToState(state, view);
    return state;
}

// The viewer's windows under the looks its command line asked for; none asked,
// the viewer's own picture. The crosses take its cross rasteriser's path, in the
// current window.
static PictureOptions viewerPictureOptions(int view = mainView) {
    PictureOptions options;
    if (!looksArePlain(sceneLooks)) options.looks = &sceneLooks;
    if (!mapLooksArePlain(mapLooks)) options.map = &mapLooks;
    options.rasterizer = crossRasterizer;
    if (crossRasterizer != nullptr) options.target = currentWindowTarget();
    options.frame = fixedViewFrames[view];
    return options;
}

void requestChangedPictures() {
    for (int view = 0; view < viewCount; ++view) {
        KeptPicture& kept = keptPictures.windows[view];
        if (kept.drawAgain || !sameState(currentState(view, kept.shown), kept.shown)) {
            glutPostWindowRedisplay(windowOf(view));
        }
        kept.drawAgain = false;
    }
    requestTimelinePicture();
    requestChangedSectionPicture();
}

// The handlers change the shared records; every window those changes touch
// is then asked for once, however many events came since its last frame, so
// a held key or a drag always draws the newest state, never a backlog.
static void keyEvent(unsigned char key, int x, int y) {
    onKey(key, x, y);
    requestChangedPictures();
}

static void specialKeyEvent(int key, int x, int y) {
    onSpecialKey(key, x, y);
    requestChangedPictures();
}

// The pointer's clicks, wheel and line drawing come first; the drag's anchor
// and turn follow, except while a drag draws a section's line.
static void mouseButtonEvent(int button, int state, int x, int y) {
    pointerButton(mainWindow, button, state, x, y);
    onMouseButton(button, state, x, y);
    requestChangedPictures();
}

static void mouseDragEvent(int x, int y) {
    if (!pointerDrag(x, y)) onMouseDrag(x, y);
    requestChangedPictures();
}

void onTimer(int /*value*/) {
    playbackTick();
    requestChangedPictures();
    glutTimerFunc(timerDelayMs, onTimer, 1);
}

// A window is drawn when GLUT exposes or resizes it and when a change asks
// for it, never while nothing changes: no idle callback. Every window arms a
// timer chain of its own: four chains run for the life of the process, and
// while playing the window takes up to four steps per period. The window
// manager's close button ends the viewer as Esc does.
static void registerFrameCallbacks(void (*display)()) {
    glutDisplayFunc(display);
    glutCloseFunc(quitViewer);
    glutTimerFunc(timerDelayMs, onTimer, 1);
}

void createWindows(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);

    mainWindow = createView(mainView);
    glutKeyboardFunc(keyEvent);
    glutSpecialFunc(specialKeyEvent);
    glutMouseFunc(mouseButtonEvent);
    glutMotionFunc(mouseDragEvent);
    registerFrameCallbacks(displayMain);

    topDownWindow = createView(topDownView);
    registerFrameCallbacks(displayTopDown);

    southWindow = createView(southView);
    registerFrameCallbacks(displaySouth);

    eastWindow = createView(eastView);
    registerFrameCallbacks(displayEast);

    if (timeline.asked) openTimeline();
    if (viewerSection.open) createSectionWindow();
}

void setUpWindows(int& argc, char** argv) {
    createWindows(argc, argv);
    glutMainLoop();
}

void beginFrame() {
    clearFrame();
    if (glutGet(GLUT_WINDOW_COLORMAP_SIZE) != 0) {
        printLine("Error: Invalud RGBA colormap size");
        // As quitViewer ends: exit() would have freeglut close the windows, and the
        // close callback end the process a second time, as if Esc had been pressed.
        std::quick_exit(1);
    }
}

void drawScene() { drawScene(sceneArrays, viewSettings, timeWindow, glutGetWindow() == mainWindow); }

void drawCityMarker(float x, float y, float z, const char* name) {
    drawCityMarker(x, y, z, name, viewSettings.zoom, glutGetWindow() == mainWindow);
}

void drawStatusLine() { drawStatusLine(viewSettings, timeWindow); }

void drawMainPicture() { drawMainPicture(sceneArrays, viewSettings, timeWindow, viewerPictureOptions()); }

void drawFixedPicture(int view) {
    drawFixedPicture(view, sceneArrays, viewSettings, timeWindow, viewerPictureOptions(view));
}

void drawMainFrame() {
    glutSetWindow(mainWindow);
    beginFrame();
    drawMainPicture();
}

void presentPicture(KeptPicture& kept, const PictureState& state, const std::function<void()>& draw) {
    // Mesa learns a window's new size at a swap, so the first frame after a
    // resize can land in a buffer of the old size and show only part of the
    // picture; the window is drawn once more at the next event or tick, and
    // that first frame is not kept, so the next one is drawn, not shown again.
    const PictureState& last = kept.shown;
    kept.drawAgain = last.width != state.width || last.height != state.height ||
                     std::memcmp(last.viewport, state.viewport, sizeof state.viewport) != 0;
    kept.shown = state;
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    const bool rendering = renderMode == GL_RENDER;
    if (showsKeptPicture(kept, state, keptPictures.redrawEveryFrame, rendering)) {
        showKeptPicture(kept);
        return;
    }
    beginFrame();
    draw();
    if (keepsPicture(kept, keptPictures.redrawEveryFrame, rendering)) keepPicture(kept, state);
}

// A view's picture: the main or a fixed one, with the marks laid over it.
static void presentPicture(int view, const PictureState& state) {
    presentPicture(keptPictures.windows[view], state, [view, &state] {
        if (view == mainView) {
            drawMainPicture(sceneArrays, viewSettings, timeWindow, viewerPictureOptions());
            if (legendShown) drawViewerLegend();
            drawBandNote(state.bandNote);
            layMapOverlay(state.viewport[2], state.viewport[3]);
        } else {
            drawFixedPicture(view, sceneArrays, viewSettings, timeWindow, viewerPictureOptions(view));
        }
        drawWindowMarks(view);
    });
}

PictureState currentFrameState() {
    PictureState state;
    state.width = glutGet(GLUT_WINDOW_WIDTH);
    state.height = glutGet(GLUT_WINDOW_HEIGHT);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i) state.viewport[i] = viewport[i];
    return state;
}

void drawViewerLegend() {
    drawLegend(sceneLooks, daySpan(timeWindow.windowStart, timeWindow.windowEnd),
               viewSettings.zoom * viewSettings.crossSize);
}

void displayMain() {
    glutSetWindow(mainWindow);
    presentPicture(mainView, currentState(mainView, currentFrameState()));
    glutSwapBuffers();
}

static void displayFixedView(int window, int view) {
    glutSetWindow(window);
    presentPicture(view, currentState(view, currentFrameState()));
    glutSwapBuffers();
}

void displayTopDown() {
    displayFixedView(topDownWindow, topDownView);
}

void displaySouth() {
    displayFixedView(southWindow, southView);
}

void displayEast() {
    displayFixedView(eastWindow, eastView);
}
