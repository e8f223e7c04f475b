// The GL and GLU matrices written out in double precision, as Mesa builds them.
#include "draw/ViewGeometry.h"

#include <cmath>
#include <utility>

#include "draw/Cameras.h"

namespace {

constexpr double pi = 3.14159265358979323846;

double& at(Matrix4& matrix, int row, int column) { return matrix.m[column * 4 + row]; }

void normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Matrix4 identityMatrix() {
    Matrix4 matrix{};
    for (int i = 0; i < 4; ++i) at(matrix, i, i) = 1.0;
    return matrix;
}

Matrix4 multiplied(const Matrix4& a, const Matrix4& b) {
    Matrix4 product{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    return product;
}

Matrix4 perspectiveMatrix(double fovyDegrees, double aspect, double nearPlane, double farPlane) {
    const double f = 1.0 / std::tan(fovyDegrees / 2.0 * pi / 180.0);
    Matrix4 matrix{};
    at(matrix, 0, 0) = f / aspect;
    at(matrix, 1, 1) = f;
    at(matrix, 2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    at(matrix, 2, 3) = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
    at(matrix, 3, 2) = -1.0;
    return matrix;
}

Matrix4 lookAtMatrix(const Camera& camera) {
    double forward[3] = {-camera.eyeX, -camera.eyeY, -camera.eyeZ};
    double up[3] = {camera.upX, camera.upY, camera.upZ};
    normalise(forward);
    double side[3];
    cross(forward, up, side);
    normalise(side);
    double upright[3];
    cross(side, forward, upright);
    Matrix4 matrix = identityMatrix();
    for (int i = 0; i < 3; ++i) {
        at(matrix, 0, i) = side[i];
        at(matrix, 1, i) = upright[i];
        at(matrix, 2, i) = -forward[i];
    }
    return multiplied(matrix, translationMatrix(-camera.eyeX, -camera.eyeY, -camera.eyeZ));
}

Matrix4 rotationMatrix(double degrees, double x, double y, double z) {
    double axis[3] = {x, y, z};
    normalise(axis);
    const double c = std::cos(degrees * pi / 180.0), s = std::sin(degrees * pi / 180.0), t = 1.0 - c;
    const double ax = axis[0], ay = axis[1], az = axis[2];
    Matrix4 matrix = identityMatrix();
    at(matrix, 0, 0) = ax * ax * t + c;
    at(matrix, 0, 1) = ax * ay * t - az * s;
    at(matrix, 0, 2) = ax * az * t + ay * s;
    at(matrix, 1, 0) = ay * ax * t + az * s;
    at(matrix, 1, 1) = ay * ay * t + c;
    at(matrix, 1, 2) = ay * az * t - ax * s;
    at(matrix, 2, 0) = az * ax * t - ay * s;
    at(matrix, 2, 1) = az * ay * t + ax * s;
    at(matrix, 2, 2) = az * az * t + c;
    return matrix;
}

Matrix4 translationMatrix(double x, double y, double z) {
    Matrix4 matrix = identityMatrix();
    at(matrix, 0, 3) = x;
    at(matrix, 1, 3) = y;
    at(matrix, 2, 3) = z;
    return matrix;
}

Matrix4 scalingMatrix(double x, double y, double z) {
    Matrix4 matrix = identityMatrix();
    at(matrix, 0, 0) = x;
    at(matrix, 1, 1) = y;
    at(matrix, 2, 2) = z;
    return matrix;
}

Matrix4 cameraTransform(int viewIndex, double aspect) {
    return multiplied(perspectiveMatrix(fieldOfViewDegrees, aspect, nearPlane, farPlane),
                      lookAtMatrix(viewLayouts[viewIndex].camera));
}

Matrix4 sceneCameraTransform(int viewIndex, double aspect) {
    const Matrix4 camera = cameraTransform(viewIndex, aspect);
    return aspect < 1.0 ? multiplied(scalingMatrix(aspect, aspect, 1.0), camera) : camera;
}

Matrix4 mainViewMatrix(const View& view, float orbitDegrees, double aspect) {
    Matrix4 matrix = sceneCameraTransform(mainView, aspect);
    matrix = multiplied(matrix, rotationMatrix(view.rotationX, 1.0, 0.0, 0.0));
    matrix = multiplied(matrix, rotationMatrix(view.rotationY, 0.0, 1.0, 0.0));
    matrix = multiplied(matrix, translationMatrix(view.panX, view.panY, view.panZ));
    matrix = multiplied(matrix, scalingMatrix(view.zoom, view.zoom, view.zoom));
    if (orbitDegrees != 0.0f) matrix = multiplied(matrix, rotationMatrix(orbitDegrees, 0.0, 0.0, 1.0));
    return matrix;
}

Matrix4 fixedViewMatrix(int viewIndex, const ViewFrame& frame, double aspect) {
    Matrix4 matrix = sceneCameraTransform(viewIndex, aspect);
    matrix = multiplied(matrix, translationMatrix(frame.moveX, frame.moveY, frame.moveZ));
    return multiplied(matrix, scalingMatrix(frame.scale, frame.scale, frame.scale));
}

ScreenPoint projectedPoint(const Matrix4& transform, double x, double y, double z, int width, int height) {
    const double* m = transform.m;
    const double clipX = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double clipY = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double clipW = m[3] * x + m[7] * y + m[11] * z + m[15];
    if (!(clipW > 0.0)) return ScreenPoint{0.0, 0.0, clipW, false};
    return ScreenPoint{(clipX / clipW + 1.0) / 2.0 * width, (clipY / clipW + 1.0) / 2.0 * height, clipW, true};
}

Matrix4 orthoMatrix(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
    Matrix4 matrix = identityMatrix();
    at(matrix, 0, 0) = 2.0 / (right - left);
    at(matrix, 1, 1) = 2.0 / (top - bottom);
    at(matrix, 2, 2) = -2.0 / (farPlane - nearPlane);
    at(matrix, 0, 3) = -(right + left) / (right - left);
    at(matrix, 1, 3) = -(top + bottom) / (top - bottom);
    at(matrix, 2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return matrix;
}

bool inverted(const Matrix4& a, Matrix4& inverse) {
    // Gauss-Jordan elimination with partial pivoting on [a | I].
    double work[4][8];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column)
            work[row][column] = column < 4 ? a.m[column * 4 + row] : (column - 4 == row ? 1.0 : 0.0);
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column])) pivot = row;
        if (work[pivot][column] == 0.0) return false;
        for (int k = 0; k < 8; ++k) std::swap(work[column][k], work[pivot][k]);
        const double scale = work[column][column];
        for (int k = 0; k < 8; ++k) work[column][k] /= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column) continue;
            const double factor = work[row][column];
            for (int k = 0; k < 8; ++k) work[row][k] -= factor * work[column][k];
        }
    }
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) inverse.m[column * 4 + row] = work[row][column + 4];
    return true;
}

bool mapPointAt(const Matrix4& transform, double x, double y, int width, int height, double& mapX, double& mapY) {
    Matrix4 inverse;
    if (width <= 0 || height <= 0 || !inverted(transform, inverse)) return false;
    const double ndcX = x / width * 2.0 - 1.0, ndcY = y / height * 2.0 - 1.0;
    // The pixel's line of sight from the near plane to the far one, met with z = 0.
    double ends[2][3];
    for (int e = 0; e < 2; ++e) {
        const double clip[4] = {ndcX, ndcY, e == 0 ? -1.0 : 1.0, 1.0};
        double scene[4] = {0.0, 0.0, 0.0, 0.0};
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) scene[row] += inverse.m[k * 4 + row] * clip[k];
        if (scene[3] == 0.0) return false;
        for (int i = 0; i < 3; ++i) ends[e][i] = scene[i] / scene[3];
    }
    const double dz = ends[1][2] - ends[0][2];
    if (dz == 0.0) return false;
    const double t = -ends[0][2] / dz;
    if (!(t >= 0.0 && t <= 1.0)) return false;
    mapX = ends[0][0] + t * (ends[1][0] - ends[0][0]);
    mapY = ends[0][1] + t * (ends[1][1] - ends[0][1]);
    return true;
}
