// The frame pieces. Every transformation, the cameras included, goes on the
// projection matrix; the model-view matrix stays the identity and the depth test
// stays off.
#include "draw/FramePieces.h"

#include <GL/glu.h>

#include "draw/Cameras.h"
#include "draw/MapGeometry.h"
#include "draw/MapLayers.h"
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

void applyCamera(int viewIndex, double aspect) {
    const Camera& camera = viewLayouts[viewIndex].camera;
    gluPerspective(fieldOfViewDegrees, aspect, nearPlane, farPlane);
    gluLookAt(camera.eyeX, camera.eyeY, camera.eyeZ, 0.0, 0.0, 0.0, camera.upX, camera.upY, camera.upZ);
}

void drawStatusLine(const View& view, const TimeWindow& window, MagnitudeLabel label, double aspect) {
    StatusTexts texts;
    formStatusTexts(texts, view.minMagnitude, window.windowStart.text(), window.windowEnd.text(), label);

    // A wider picture sees more to the sides: the band and the texts spread with it.
    const float spread = static_cast<float>(aspect / aspectRatio);
    setColour(bandColour);
    glBegin(GL_QUADS);
    glVertex2f(bandLeft * spread, bandTop);
    glVertex2f(bandRight * spread, bandTop);
    glVertex2f(bandRight * spread, bandBottom);
    glVertex2f(bandLeft * spread, bandBottom);
    glEnd();

    setColour(statusTextColour);
    drawText(magnitudeTextX * spread, statusTextY, texts.magnitudeText);
    drawText(dateTextX * spread, statusTextY, texts.dateText);
}

// The scene's camera (ViewGeometry.h's sceneCameraTransform): in a picture taller than
// wide, shrunk by the aspect about the middle so that its sides are not cut off.
static void applySceneCamera(int viewIndex, double aspect) {
    if (aspect < aspectRatio) glScaled(aspect, aspect, 1.0);
    applyCamera(viewIndex, aspect);
}

// The map's layers under the scene, then the scene: under the readable looks, in lines as
// wide as the frame asks and, where the overlay is laid, without the cities it draws itself.
static void drawMapScene(const SceneArrays& scene, const View& view, const TimeWindow& window, bool inMainWindow,
                         bool overlaid, const PictureOptions& options) {
    const MapLooks* map = options.map;
    if (map != nullptr) drawMapUnderlay(*map, scene.centreX, scene.centreY);
    const bool readable = map != nullptr && map->readable;
    SceneArrays drawn = scene;
    if (readable && overlaid) drawn.cityCount = 0;
    if (readable) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glLineWidth(mapLineWidth(viewport[3]));
    }
    if (options.looks == nullptr) {
        drawScene(drawn, view, window, inMainWindow, options.rasterizer, &options.target);
    } else {
        drawScene(drawn, view, window, inMainWindow, *options.looks, options.pastFrom, options.rasterizer,
                  &options.target);
    }
    if (readable) glLineWidth(1.0f);
}

// The main view: camera, then the user's turn, pan and zoom pushed on top of
// it for the scene alone, so the status line stays put however the view moves.
// The projection stack is three deep at most.
void drawMainPicture(const SceneArrays& scene, const View& view, const TimeWindow& window,
                     const PictureOptions& options) {
    glPushMatrix();
    applyCamera(mainView, options.aspect);
    glPushMatrix();
    // A tall picture sees the scene as a square one as wide does; its status line stays
    // at its foot, through the camera alone.
    if (options.aspect < aspectRatio) {
        glLoadIdentity();
        applySceneCamera(mainView, options.aspect);
    }
    glRotatef(view.rotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(view.rotationY, 0.0f, 1.0f, 0.0f);
    glTranslatef(view.panX, view.panY, view.panZ);
    glScalef(view.zoom, view.zoom, view.zoom);
    if (options.orbitDegrees != 0.0f) glRotatef(options.orbitDegrees, 0.0f, 0.0f, 1.0f);
    drawMapScene(scene, view, window, true, true, options);
    glPopMatrix();
    // Under the readable looks the overlay writes the status line, in the scalable font.
    const bool ownStatus = options.map == nullptr || (options.map->statusLine && !options.map->readable);
    if (ownStatus) drawStatusLine(view, window, options.label, options.aspect);
    glPopMatrix();
}

// The fixed views push twice like the main view, though nothing but a fit goes on
// the second matrix, so every window's stack is three deep at most.
void drawFixedPicture(int viewIndex, const SceneArrays& scene, const View& view, const TimeWindow& window,
                      const PictureOptions& options) {
    glPushMatrix();
    applySceneCamera(viewIndex, options.aspect);
    glPushMatrix();
    const ViewFrame& frame = options.frame;
    if (frame.moveX != 0.0f || frame.moveY != 0.0f || frame.moveZ != 0.0f)
        glTranslatef(frame.moveX, frame.moveY, frame.moveZ);
    if (frame.scale != 1.0f) glScalef(frame.scale, frame.scale, frame.scale);
    drawMapScene(scene, view, window, false, options.overlaid, options);
    glPopMatrix();
    glPopMatrix();
}
