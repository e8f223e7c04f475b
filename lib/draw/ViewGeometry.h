// The views' transformations as plain numbers, the very matrices the frame pieces put
// on GL's projection stack, so that a fit, a label's place or a scale bar's length can
// be worked out without a GL context.
#pragma once

#include "draw/View.h"

// A 4x4 matrix in GL's order: column by column, m[column * 4 + row].
struct Matrix4 {
    double m[16];
};

// The identity.
Matrix4 identityMatrix();
// a * b: b's transformation applied first, as glMultMatrix(b) after a.
Matrix4 multiplied(const Matrix4& a, const Matrix4& b);
// gluPerspective's matrix (fovy in degrees).
Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double nearPlane, double farPlane);
// gluLookAt's matrix for a camera aimed at the origin.
struct Camera;
Matrix4 lookAtMatrix(const Camera& camera);
// glRotate's, glTranslate's and glScale's matrices.
Matrix4 rotationMatrix(double degrees, double x, double y, double z);
Matrix4 translationMatrix(double x, double y, double z);
Matrix4 scalingMatrix(double x, double y, double z);

// glOrtho's matrix.
Matrix4 orthoMatrix(double left, double right, double bottom, double top, double nearPlane, double farPlane);
// The inverse of a; false (inverse untouched) when a has none.
bool inverted(const Matrix4& a, Matrix4& inverse);

// How a fixed view frames the scene: a uniform scale about the scene origin, then a
// move, both after the window's camera (scene units). The default is the viewer's own
// fixed view, which neither scales nor moves.
struct ViewFrame {
    float scale = 1.0f;
    float moveX = 0.0f;
    float moveY = 0.0f;
    float moveZ = 0.0f;
};

// A window's perspective of aspect and its camera (a ViewIndex): what its status band and
// texts are seen through.
Matrix4 cameraTransform(int viewIndex, double aspect);

// What the scene is seen through: cameraTransform, and in a picture taller than wide
// (aspect below 1) shrunk by the aspect about the picture's middle, so that it sees what a
// square picture as wide sees, at its scale, and more above and below it, where the
// camera's 60 degrees of height would cut the sides off.
Matrix4 sceneCameraTransform(int viewIndex, double aspect);

// The main view's whole transformation from scene units to clip coordinates: its
// perspective of aspect, its camera, the view's turns, pan and zoom, and an orbit
// about the vertical axis, in the order drawMainPicture applies them.
Matrix4 mainViewMatrix(const View& view, float orbitDegrees, double aspect);

// A fixed view's (topDownView, southView or eastView) whole transformation: its
// perspective, its camera, then frame's move and scale.
Matrix4 fixedViewMatrix(int viewIndex, const ViewFrame& frame, double aspect);

// Where a scene point falls in a viewport width x height pixels: x from the left, y
// from the foot, as GL counts them, and its distance in front of the eye along the
// line of sight (scene units of the camera); inFront false when it lies behind the eye
// (or on its plane), and then x and y mean nothing.
struct ScreenPoint {
    double x;
    double y;
    double distance;
    bool inFront;
};
ScreenPoint projectedPoint(const Matrix4& transform, double x, double y, double z, int width, int height);

// The point of the plane z = 0 that the pixel (x, y) of a viewport width x height pixels
// (GL's pixels, from the left and up from the foot) shows through transform: where the
// pixel's line of sight meets that plane between the near and far planes. False when
// it meets it nowhere there.
bool mapPointAt(const Matrix4& transform, double x, double y, int width, int height, double& mapX, double& mapY);
