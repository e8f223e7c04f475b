// The fit: the scene's box projected through the very matrices the pictures use, its
// zoom found by halving and its pan by moving the projected box's middle onto the area's.
#include "draw/SceneFit.h"

#include <algorithm>
#include <cmath>

#include "draw/Cameras.h"
#include "draw/Crosses.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A picture's transformations of a given zoom and pan, and what moving the pan does on
// screen. Each pose has its base (everything applied before the pan) and the box's
// corners under its orbit; turn is the first pose's rotation part (the main view's
// turns, none for a fixed view), side and upright the camera's screen axes in the
// world, halfHeight the world height half the picture spans where the camera looks.
struct PoseCorners {
    Matrix4 base;
    std::vector<double> corners;
};
struct FitProblem {
    std::vector<PoseCorners> poses;
    Matrix4 turn;
    double side[3], upright[3];
    double halfHeight, aspect;
    FitArea area;
};

// The screen's box of every corner at zoom and pan zoom * shift, as fractions of the
// picture; false when a corner lies nearer than the near plane.
bool projectedBox(const FitProblem& problem, double zoom, const double shift[3], double box[4]) {
    const Matrix4 move = multiplied(translationMatrix(zoom * shift[0], zoom * shift[1], zoom * shift[2]),
                                    scalingMatrix(zoom, zoom, zoom));
    box[0] = box[1] = 1e300;
    box[2] = box[3] = -1e300;
    for (const PoseCorners& pose : problem.poses) {
        const Matrix4 transform = multiplied(pose.base, move);
        const std::vector<double>& set = pose.corners;
        for (size_t i = 0; i + 2 < set.size(); i += 3) {
            const ScreenPoint p = projectedPoint(transform, set[i], set[i + 1], set[i + 2], 1, 1);
            if (!p.inFront || p.distance < nearPlane * 1.001) return false;
            box[0] = std::min(box[0], p.x);
            box[1] = std::min(box[1], p.y);
            box[2] = std::max(box[2], p.x);
            box[3] = std::max(box[3], p.y);
        }
    }
    return true;
}

// Whether the box fits the area: in size alone, or in place too.
bool fits(const FitProblem& problem, double zoom, const double shift[3], bool inPlace) {
    double box[4];
    if (!projectedBox(problem, zoom, shift, box)) return false;
    const FitArea& a = problem.area;
    if (inPlace) return box[0] >= a.left && box[1] >= a.bottom && box[2] <= a.right && box[3] <= a.top;
    return box[2] - box[0] <= a.right - a.left && box[3] - box[1] <= a.top - a.bottom;
}

// The largest zoom that fits, halving the interval in logarithm.
double largestZoom(const FitProblem& problem, const double shift[3], bool inPlace) {
    double low = std::log(1e-7), high = std::log(1e7);
    if (!fits(problem, std::exp(low), shift, inPlace)) return std::exp(low);
    for (int i = 0; i < 80; ++i) {
        const double middle = (low + high) / 2.0;
        if (fits(problem, std::exp(middle), shift, inPlace)) low = middle;
        else high = middle;
    }
    return std::exp(low);
}

// Zoom and pan shift that fit: the size first, then the projected box's middle moved onto
// the area's (the screen axes taken back through the turn), a few times over, and last
// the zoom again with the box in its place.
void solve(const FitProblem& problem, double& zoom, double shift[3]) {
    for (int round = 0; round < 8; ++round) {
        zoom = largestZoom(problem, shift, false);
        double box[4];
        if (!projectedBox(problem, zoom, shift, box)) break;
        const FitArea& a = problem.area;
        // Fractions of the picture to NDC (twice), NDC to world units at the look-at point.
        const double offX = ((box[0] + box[2]) - (a.left + a.right)) * problem.halfHeight * problem.aspect;
        const double offY = ((box[1] + box[3]) - (a.bottom + a.top)) * problem.halfHeight;
        double world[3];
        for (int i = 0; i < 3; ++i) world[i] = -(offX * problem.side[i] + offY * problem.upright[i]) / zoom;
        // The turn is a rotation: its transpose takes the world back to the pan's frame.
        for (int i = 0; i < 3; ++i)
            shift[i] += problem.turn.m[i * 4 + 0] * world[0] + problem.turn.m[i * 4 + 1] * world[1] +
                        problem.turn.m[i * 4 + 2] * world[2];
    }
    zoom = largestZoom(problem, shift, true);
}

void boxCorners(const SceneBounds& bounds, float depthScale, float depthDivisor, float orbitDegrees,
                std::vector<double>& out) {
    const float deep = quakeHeight(bounds.deepestKm, depthScale, depthDivisor);
    const float high = quakeHeight(bounds.shallowestKm, depthScale, depthDivisor);
    const double zLow = std::min({0.0f, deep, high}), zHigh = std::max({0.0f, deep, high});
    const double c = std::cos(orbitDegrees * pi / 180.0), s = std::sin(orbitDegrees * pi / 180.0);
    for (double x : {static_cast<double>(bounds.minX), static_cast<double>(bounds.maxX)})
        for (double y : {static_cast<double>(bounds.minY), static_cast<double>(bounds.maxY)})
            for (double z : {zLow, zHigh}) {
                out.push_back(c * x - s * y);
                out.push_back(s * x + c * y);
                out.push_back(z);
            }
}

void setCamera(FitProblem& problem, int viewIndex, double aspect, FitArea area) {
    const Camera& camera = viewLayouts[viewIndex].camera;
    const Matrix4 look = lookAtMatrix(camera);
    for (int i = 0; i < 3; ++i) {
        problem.side[i] = look.m[i * 4 + 0];
        problem.upright[i] = look.m[i * 4 + 1];
    }
    const double distance =
        std::sqrt(camera.eyeX * camera.eyeX + camera.eyeY * camera.eyeY + camera.eyeZ * camera.eyeZ);
    problem.halfHeight = distance * std::tan(fieldOfViewDegrees / 2.0 * pi / 180.0);
    problem.aspect = aspect;
    problem.area = area;
}

}  // namespace

SceneBounds sceneBounds(const SceneArrays& scene) {
    SceneBounds bounds;
    const auto take = [&bounds](float x, float y) {
        if (bounds.empty) {
            bounds.minX = bounds.maxX = x;
            bounds.minY = bounds.maxY = y;
            bounds.empty = false;
            return;
        }
        bounds.minX = std::min(bounds.minX, x);
        bounds.maxX = std::max(bounds.maxX, x);
        bounds.minY = std::min(bounds.minY, y);
        bounds.maxY = std::max(bounds.maxY, y);
    };
    for (int i = 0; i < scene.coastPointCount; ++i) take(scene.coastPoints[i].x, scene.coastPoints[i].y);
    for (int i = 0; i < scene.cityCount; ++i) take(scene.cities[i].position.x, scene.cities[i].position.y);
    for (int i = 0; i < scene.quakeCount; ++i) {
        const SpacePoint& p = scene.quakes[i].position;
        take(p.x, p.y);
        if (i == 0) bounds.shallowestKm = bounds.deepestKm = p.depth;
        bounds.shallowestKm = std::min(bounds.shallowestKm, p.depth);
        bounds.deepestKm = std::max(bounds.deepestKm, p.depth);
    }
    return bounds;
}

float fittedDepthScale(const SceneBounds& bounds, float depthDivisor) {
    const float width = std::max(bounds.maxX - bounds.minX, bounds.maxY - bounds.minY);
    if (bounds.empty || !(bounds.deepestKm > 0.0f) || !(width > 0.0f) || depthDivisor == 0.0f) return startDepthScale;
    const float trueFraction = bounds.deepestKm / kmPerDegree / width;
    const float fraction = std::clamp(trueFraction, fittedDepthLeast, fittedDepthMost);
    return fraction * width * std::fabs(depthDivisor) / bounds.deepestKm;
}

View fittedMainView(const SceneBounds& bounds, float depthDivisor, const View& view, double aspect, FitArea area,
                    const std::vector<FitPose>& poses) {
    if (bounds.empty) return view;
    FitProblem problem;
    setCamera(problem, mainView, aspect, area);
    const Matrix4 camera = sceneCameraTransform(mainView, aspect);
    const std::vector<FitPose> taken =
        poses.empty() ? std::vector<FitPose>{{view.rotationX, view.rotationY, 0.0f}} : poses;
    bool orbits = false;
    for (const FitPose& pose : taken) {
        const Matrix4 turn =
            multiplied(rotationMatrix(pose.rotationX, 1.0, 0.0, 0.0), rotationMatrix(pose.rotationY, 0.0, 1.0, 0.0));
        if (problem.poses.empty()) problem.turn = turn;
        problem.poses.push_back({multiplied(camera, turn), {}});
        boxCorners(bounds, view.depthScale, depthDivisor, pose.orbitDegrees, problem.poses.back().corners);
        orbits = orbits || pose.orbitDegrees != 0.0f;
    }
    // An orbit turns the map about the scene's origin, so only its depth is centred
    // before the first round; without one the whole box is.
    const std::vector<double>& corners = problem.poses.front().corners;
    double shift[3] = {0.0, 0.0, -(corners[2] + corners[5]) / 2.0};
    if (!orbits) {
        shift[0] = -(bounds.minX + bounds.maxX) / 2.0;
        shift[1] = -(bounds.minY + bounds.maxY) / 2.0;
    }
    double zoom = 1.0;
    solve(problem, zoom, shift);
    View fitted = view;
    fitted.zoom = static_cast<float>(zoom);
    fitted.panX = static_cast<float>(zoom * shift[0]);
    fitted.panY = static_cast<float>(zoom * shift[1]);
    fitted.panZ = static_cast<float>(zoom * shift[2]);
    return fitted;
}

ViewFrame fittedFixedView(int viewIndex, const SceneBounds& bounds, float depthScale, float depthDivisor,
                          double aspect, FitArea area) {
    if (bounds.empty) return ViewFrame{};
    FitProblem problem;
    setCamera(problem, viewIndex, aspect, area);
    problem.turn = identityMatrix();
    problem.poses.push_back({sceneCameraTransform(viewIndex, aspect), {}});
    boxCorners(bounds, depthScale, depthDivisor, 0.0f, problem.poses.back().corners);
    const std::vector<double>& c = problem.poses.back().corners;
    double shift[3] = {-(bounds.minX + bounds.maxX) / 2.0, -(bounds.minY + bounds.maxY) / 2.0, -(c[2] + c[5]) / 2.0};
    double zoom = 1.0;
    solve(problem, zoom, shift);
    return ViewFrame{static_cast<float>(zoom), static_cast<float>(zoom * shift[0]), static_cast<float>(zoom * shift[1]),
                     static_cast<float>(zoom * shift[2])};
}

std::vector<FitPose> posesBetween(const FitPose& first, const FitPose& last) {
    constexpr float sampleDegrees = 5.0f;
    const float span =
        std::max({std::fabs(last.rotationX - first.rotationX), std::fabs(last.rotationY - first.rotationY),
                  std::fabs(last.orbitDegrees - first.orbitDegrees)});
    const int steps = std::min(72, std::max(1, static_cast<int>(std::ceil(span / sampleDegrees))));
    std::vector<FitPose> poses;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        poses.push_back({first.rotationX + (last.rotationX - first.rotationX) * t,
                         first.rotationY + (last.rotationY - first.rotationY) * t,
                         first.orbitDegrees + (last.orbitDegrees - first.orbitDegrees) * t});
    }
    return poses;
}
