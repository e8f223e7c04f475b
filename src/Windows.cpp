// Window set-up and the four display routines, which draw the viewer's records
// with the frame pieces.
#include "Windows.h"

#include <GL/glut.h>

#include <cstdlib>

#include "Controls.h"
#include "SharedState.h"
#include "Timer.h"
#include "draw/Cameras.h"
#include "draw/PictureCache.h"
#include "draw/SceneDrawing.h"
#include "scene/Console.h"

static int createView(int view) {
    const ViewLayout& layout = viewLayouts[view];
    glutInitWindowSize(layout.width, layout.height);
    glutInitWindowPosition(layout.x, layout.y);
    return glutCreateWindow(layout.title);
}

// GLUT keeps one idle callback for the whole process, so each registration
// replaces the last and the east view's routine is the one in force. Every
// window arms a timer chain of its own: four chains run for the life of the
// process, and while playing the window takes up to four steps per period.
static void registerFrameCallbacks(void (*display)()) {
    glutDisplayFunc(display);
    glutIdleFunc(display);
    glutTimerFunc(timerDelayMs, onTimer, 1);
}

void createWindows(int& argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);

    mainWindow = createView(mainView);
    glutKeyboardFunc(onKey);
    glutSpecialFunc(onSpecialKey);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseDrag);
    registerFrameCallbacks(displayMain);

    topDownWindow = createView(topDownView);
    registerFrameCallbacks(displayTopDown);

    southWindow = createView(southView);
    registerFrameCallbacks(displaySouth);

    eastWindow = createView(eastView);
    registerFrameCallbacks(displayEast);
}

void setUpWindows(int& argc, char** argv) {
    createWindows(argc, argv);
    glutMainLoop();
}

void beginFrame() {
    clearFrame();
    if (glutGet(GLUT_WINDOW_COLORMAP_SIZE) != 0) {
        printLine("Error: Invalud RGBA colormap size");
        std::exit(1);
    }
}

void drawScene() { drawScene(sceneArrays, viewSettings, timeWindow, glutGetWindow() == mainWindow); }

void drawCityMarker(float x, float y, float z, const char* name) {
    drawCityMarker(x, y, z, name, viewSettings.zoom, glutGetWindow() == mainWindow);
}

void drawStatusLine() { drawStatusLine(viewSettings, timeWindow); }

void drawMainPicture() { drawMainPicture(sceneArrays, viewSettings, timeWindow); }

void drawFixedPicture(int view) { drawFixedPicture(view, sceneArrays, viewSettings, timeWindow); }

void drawMainFrame() {
    glutSetWindow(mainWindow);
    beginFrame();
    drawMainPicture();
}

// What a display routine puts in the back buffer: the kept picture while the
// state it was drawn from still holds, else the view drawn anew in immediate
// mode, which is then kept. Only the drawing is skipped: every window still
// takes a frame, a swap and a redisplay request each time GLUT calls it.
static void presentPicture(int view, const PictureState& state) {
    KeptPicture& kept = keptPictures.windows[view];
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    const bool rendering = renderMode == GL_RENDER;
    if (showsKeptPicture(kept, state, keptPictures.redrawEveryFrame, rendering)) {
        showKeptPicture(kept);
        return;
    }
    beginFrame();
    if (view == mainView) {
        drawMainPicture();
    } else {
        drawFixedPicture(view);
    }
    if (keepsPicture(kept, keptPictures.redrawEveryFrame, rendering)) keepPicture(kept, state);
}

// The current window's size as GLUT reports it, and its viewport, which
// GLUT's own reshape handling sets.
struct WindowFrame {
    int width;
    int height;
    GLint viewport[4];
};

static WindowFrame currentWindowFrame() {
    WindowFrame frame{glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), {0, 0, 0, 0}};
    glGetIntegerv(GL_VIEWPORT, frame.viewport);
    return frame;
}

void displayMain() {
    glutSetWindow(mainWindow);
    const WindowFrame frame = currentWindowFrame();
    presentPicture(mainView, mainPictureState(viewSettings, timeWindow, frame.width, frame.height, frame.viewport));
    glutSwapBuffers();
    glutPostRedisplay();
}

static void displayFixedView(int window, int view) {
    glutSetWindow(window);
    const WindowFrame frame = currentWindowFrame();
    presentPicture(view, fixedPictureState(viewSettings, timeWindow, frame.width, frame.height, frame.viewport));
    glutSwapBuffers();
    glutPostRedisplay();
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
