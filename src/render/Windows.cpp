// Window set-up, the four display routines and the frame pieces they draw
// with. Every transformation, the cameras included, goes on the projection
// matrix; the model-view matrix stays the identity and the depth test stays off.
#include "render/Windows.h"

#include <GL/glut.h>

#include <cstdlib>

#include "core/Console.h"
#include "core/SharedState.h"
#include "input/Controls.h"
#include "playback/Timer.h"
#include "render/Cameras.h"
#include "render/PictureCache.h"
#include "render/SceneDrawing.h"
#include "render/StatusLine.h"

static constexpr Colour bandColour = {0.0f, 0.0f, 0.0f};
static constexpr Colour statusTextColour = {1.0f, 0.0f, 0.0f};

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

void clearFrame() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void beginFrame() {
    clearFrame();
    if (glutGet(GLUT_WINDOW_COLORMAP_SIZE) != 0) {
        printLine("Error: Invalud RGBA colormap size");
        std::exit(1);
    }
}

void applyCamera(int view) {
    const Camera& camera = viewLayouts[view].camera;
    gluPerspective(fieldOfViewDegrees, aspectRatio, nearPlane, farPlane);
    gluLookAt(camera.eyeX, camera.eyeY, camera.eyeZ, 0.0, 0.0, 0.0, camera.upX, camera.upY, camera.upZ);
}

void drawStatusLine(MagnitudeLabel label) {
    StatusTexts texts;
    formStatusTexts(texts, viewSettings.minMagnitude, timeWindow.windowStart.text(), timeWindow.windowEnd.text(),
                    label);

    setColour(bandColour);
    glBegin(GL_QUADS);
    glVertex2f(bandLeft, bandTop);
    glVertex2f(bandRight, bandTop);
    glVertex2f(bandRight, bandBottom);
    glVertex2f(bandLeft, bandBottom);
    glEnd();

    setColour(statusTextColour);
    drawText(magnitudeTextX, statusTextY, texts.magnitudeText);
    drawText(dateTextX, statusTextY, texts.dateText);
}

// The main view: camera, then the user's turn, pan and zoom pushed on top of
// it for the scene alone, so the status line stays put however the view moves.
// The projection stack is three deep at most.
void drawMainPicture(MagnitudeLabel label) {
    glPushMatrix();
    applyCamera(mainView);
    glPushMatrix();
    glRotatef(viewSettings.rotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(viewSettings.rotationY, 0.0f, 1.0f, 0.0f);
    glTranslatef(viewSettings.panX, viewSettings.panY, viewSettings.panZ);
    glScalef(viewSettings.zoom, viewSettings.zoom, viewSettings.zoom);
    drawScene(true);
    glPopMatrix();
    drawStatusLine(label);
    glPopMatrix();
}

// The fixed views push twice like the main view, though nothing goes on the
// second matrix, so every window's stack is three deep at most.
void drawFixedPicture(int view) {
    glPushMatrix();
    applyCamera(view);
    glPushMatrix();
    drawScene(false);
    glPopMatrix();
    glPopMatrix();
}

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
