// The frame pieces. Every transformation, the cameras included, goes on the
// projection matrix; the model-view matrix stays the identity and the depth test
// stays off.
#include "draw/FramePieces.h"

#include <GL/glu.h>

#include "draw/Cameras.h"
#include "draw/SceneDrawing.h"
#include "draw/StatusLine.h"

static constexpr Colour bandColour = {0.0f, 0.0f, 0.0f};
static constexpr Colour statusTextColour = {1.0f, 0.0f, 0.0f};

void clearFrame() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void applyCamera(int viewIndex) {
    const Camera& camera = viewLayouts[viewIndex].camera;
    gluPerspective(fieldOfViewDegrees, aspectRatio, nearPlane, farPlane);
    gluLookAt(camera.eyeX, camera.eyeY, camera.eyeZ, 0.0, 0.0, 0.0, camera.upX, camera.upY, camera.upZ);
}

void drawStatusLine(const View& view, const TimeWindow& window, MagnitudeLabel label) {
    StatusTexts texts;
    formStatusTexts(texts, view.minMagnitude, window.windowStart.text(), window.windowEnd.text(), label);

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
void drawMainPicture(const SceneArrays& scene, const View& view, const TimeWindow& window, MagnitudeLabel label,
                     const SceneLooks* looks, int pastFrom) {
    glPushMatrix();
    applyCamera(mainView);
    glPushMatrix();
    glRotatef(view.rotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(view.rotationY, 0.0f, 1.0f, 0.0f);
    glTranslatef(view.panX, view.panY, view.panZ);
    glScalef(view.zoom, view.zoom, view.zoom);
    if (looks == nullptr) {
        drawScene(scene, view, window, true);
    } else {
        drawScene(scene, view, window, true, *looks, pastFrom);
    }
    glPopMatrix();
    drawStatusLine(view, window, label);
    glPopMatrix();
}

// The fixed views push twice like the main view, though nothing goes on the
// second matrix, so every window's stack is three deep at most.
void drawFixedPicture(int viewIndex, const SceneArrays& scene, const View& view, const TimeWindow& window,
                      const SceneLooks* looks, int pastFrom) {
    glPushMatrix();
    applyCamera(viewIndex);
    glPushMatrix();
    if (looks == nullptr) {
        drawScene(scene, view, window, false);
    } else {
        drawScene(scene, view, window, false, *looks, pastFrom);
    }
    glPopMatrix();
    glPopMatrix();
}
