// The section picture: its crosses through the scene drawing under an orthographic
// camera that looks along the line's right-hand side, its axes in window pixels.
#include "draw/SectionDrawing.h"

#include <GL/glut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/BitmapFonts.h"
#include "draw/Cameras.h"
#include "draw/FramePieces.h"
#include "draw/QuakeLooks.h"
#include "draw/SceneDrawing.h"
#include "scene/Processors.h"

namespace {

// The plot's margins in pixels: room for the depth labels at the left, for A, B
// and the distance labels above.
constexpr double marginLeft = 46.0;
constexpr double marginRight = 18.0;
constexpr double marginTop = 34.0;
constexpr double marginBottom = 10.0;
constexpr double shallowestDepthShownKm = 10.0;
constexpr double tickLengthPixels = 4.0;
constexpr double fewestPixelsBetweenTicks = 40.0;
constexpr Colour axisColour = {0.6f, 0.6f, 0.6f};
void* const axisFont = GLUT_BITMAP_HELVETICA_10;
void* const endFont = GLUT_BITMAP_HELVETICA_12;

void vertexAt(double x, double y) { glVertex2d(x, y); }

void textAt(double x, double y, const char* text) {
    glRasterPos2d(x, y);
    drawBitmapString(axisFont, text);
}

// The axes in GL's pixels (y up from the foot): the surface line with its distance
// ticks along the top of the plot, the depth axis down its left side.
void drawAxes(const SectionFrame& f) {
    const double surface = f.height - f.plotTop;
    const double right = f.plotLeft + f.lengthKm * f.pixelsPerKm;
    const double depthPixels = f.exaggeration * f.pixelsPerKm;
    const double bottom = surface - f.depthKm * depthPixels;
    const std::vector<double> along = axisTicks(f.lengthKm, f.pixelsPerKm, fewestPixelsBetweenTicks);
    const std::vector<double> down = axisTicks(f.depthKm, depthPixels, fewestPixelsBetweenTicks / 2.0);
    setColour(axisColour);
    glBegin(GL_LINES);
    vertexAt(f.plotLeft, surface);
    vertexAt(right, surface);
    vertexAt(f.plotLeft, surface);
    vertexAt(f.plotLeft, bottom);
    for (double km : along) {
        vertexAt(f.plotLeft + km * f.pixelsPerKm, surface);
        vertexAt(f.plotLeft + km * f.pixelsPerKm, surface + tickLengthPixels);
    }
    for (double km : down) {
        vertexAt(f.plotLeft, surface - km * depthPixels);
        vertexAt(f.plotLeft - tickLengthPixels, surface - km * depthPixels);
    }
    glEnd();
    const double alongStep = along.size() > 1 ? along[1] - along[0] : f.lengthKm;
    const double downStep = down.size() > 1 ? down[1] - down[0] : f.depthKm;
    for (double km : along) {
        const std::string text = tickText(km, alongStep);
        const BitmapTextBox box = bitmapTextBox(axisFont, text.c_str());
        textAt(f.plotLeft + km * f.pixelsPerKm - box.width / 2.0, surface + tickLengthPixels + 3.0, text.c_str());
    }
    for (double km : down) {
        const std::string text = tickText(km, downStep);
        const BitmapTextBox box = bitmapTextBox(axisFont, text.c_str());
        textAt(f.plotLeft - tickLengthPixels - 3.0 - box.width, surface - km * depthPixels - 3.0, text.c_str());
    }
    textAt(right + 4.0, surface + tickLengthPixels + 3.0, "km");
    textAt(4.0, std::max(4.0, bottom - 14.0), "depth, km");
}

// A and B: a marker on the surface at each end and its letter above the distances.
void drawEnds(const SectionFrame& f) {
    const double surface = f.height - f.plotTop;
    const double ends[2] = {f.plotLeft, f.plotLeft + f.lengthKm * f.pixelsPerKm};
    const char* const names[2] = {"A", "B"};
    setColour(sectionLineColour);
    for (int e = 0; e < 2; ++e) {
        glBegin(GL_TRIANGLES);
        vertexAt(ends[e], surface);
        vertexAt(ends[e] - 4.0, surface + 7.0);
        vertexAt(ends[e] + 4.0, surface + 7.0);
        glEnd();
        const BitmapTextBox box = bitmapTextBox(endFont, names[e]);
        glRasterPos2d(ends[e] - box.width / 2.0, surface + 20.0);
        drawBitmapString(endFont, names[e]);
    }
}

}  // namespace

SectionPicture sectionPictureOf(const SceneArrays& scene, const SectionQuakes& quakes, double lengthKm, int threads) {
    SectionPicture picture;
    picture.lengthKm = lengthKm;
    picture.deepestKm = quakes.deepestKm;
    const SectionFrame start = sectionFrameOf(sectionWindowWidth, sectionWindowHeight, lengthKm, quakes.deepestKm, 1.0);
    picture.kmPerUnit = crossPixelsPerUnit(viewLayouts[mainView].height, startZoom) / start.pixelsPerKm;
    // The storage is filled where it lies, on every thread: a band of millions of
    // quakes is neither set nor copied first on one.
    const int count = static_cast<int>(quakes.index.size());
    QuakeRecord* records = picture.quakes.extend(count);
    if (records == nullptr) return picture;
    runInShares(count, threads, 1 << 16, [&](int, int first, int end) {
        for (int k = first; k < end; ++k) {
            QuakeRecord& record = records[k];
            record = scene.quakes[quakes.index[static_cast<size_t>(k)]];
            record.position.x = static_cast<float>(quakes.alongKm[static_cast<size_t>(k)] / picture.kmPerUnit);
            record.position.y = static_cast<float>(quakes.acrossKm[static_cast<size_t>(k)] / picture.kmPerUnit);
        }
    });
    return picture;
}

SectionShown showSection(const SceneArrays& scene, const SectionLine& line, int threads) {
    // The outline's points a 200th of the line apart, or a km on a shorter line.
    constexpr double outlineStepFraction = 1.0 / 200.0;
    SectionShown shown;
    shown.line = line;
    shown.quakes = selectSectionQuakes(scene, line, threads);
    const double lengthKm = sectionGeometry(line).lengthKm;
    shown.picture = sectionPictureOf(scene, shown.quakes, lengthKm, threads);
    shown.outline = sectionOutline(scene, line, std::max(1.0, lengthKm * outlineStepFraction));
    return shown;
}

SectionFrame sectionFrameOf(int width, int height, double lengthKm, double deepestKm, double exaggeration) {
    SectionFrame f;
    f.width = width;
    f.height = height;
    f.plotLeft = marginLeft;
    f.plotTop = marginTop;
    f.exaggeration = exaggeration;
    f.lengthKm = lengthKm;
    f.depthKm = std::max(shallowestDepthShownKm, deepestKm * 1.05);
    const double across = std::max(1.0, width - marginLeft - marginRight);
    const double down = std::max(1.0, height - marginTop - marginBottom);
    f.pixelsPerKm = std::min(across / std::max(lengthKm, 1e-6), down / (f.depthKm * exaggeration));
    return f;
}

Matrix4 sectionSceneMatrix(const SectionFrame& f, double kmPerUnit) {
    // Units to pixels, the same both ways: depth is exaggerated by the depth scale
    // the crosses' heights are drawn with, not by the camera.
    const double s = kmPerUnit * f.pixelsPerKm;
    const double surface = f.height - f.plotTop;
    const Matrix4 ortho = orthoMatrix(-f.plotLeft / s, (f.width - f.plotLeft) / s, -surface / s,
                                      (f.height - surface) / s, -1e6, 1e6);
    // The camera looks along the line's right-hand side: x stays, height goes up the screen.
    return multiplied(ortho, rotationMatrix(-90.0, 1.0, 0.0, 0.0));
}

SceneArrays sectionSceneOf(const SectionPicture& picture) {
    SceneArrays scene;
    // The scene drawing only reads the records it is given.
    scene.quakes = const_cast<QuakeRecord*>(picture.quakes.begin());
    scene.quakeCount = picture.quakes.size();
    scene.depthDivisor = static_cast<float>(-picture.kmPerUnit);
    return scene;
}

View sectionViewOf(const View& view, const SectionFrame& frame) {
    View section = startUpView;
    section.minMagnitude = view.minMagnitude;
    section.depthScale = static_cast<float>(frame.exaggeration);
    return section;
}

TimeWindow sectionWindowOf(const SectionQuakes& quakes, const TimeWindow& window) {
    TimeWindow section = window;
    const SectionRange range = sectionRangeOf(quakes, window.firstIndex, window.endIndex);
    section.firstIndex = range.first;
    section.endIndex = range.end;
    return section;
}

std::vector<double> axisTicks(double extent, double pixelsPerValue, double fewestPixelsApart) {
    std::vector<double> ticks;
    if (!(extent > 0.0) || !(pixelsPerValue > 0.0)) return {0.0};
    const double least = fewestPixelsApart / pixelsPerValue;
    double power = std::pow(10.0, std::floor(std::log10(least)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= least) break;
    }
    for (int k = 0; k * step <= extent * (1.0 + 1e-9); ++k) ticks.push_back(k * step);
    return ticks;
}

std::string tickText(double value, double step) {
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void drawSectionPicture(const SectionPicture& picture, const SectionFrame& frame, const View& view,
                        const TimeWindow& window, const SceneLooks* looks, int pastFrom,
                        CrossRasterizer* rasterizer, const DrawingTarget* target) {
    const SceneArrays scene = sectionSceneOf(picture);
    const View sectionView = sectionViewOf(view, frame);
    const Matrix4 matrix = sectionSceneMatrix(frame, picture.kmPerUnit);
    glPushMatrix();
    glLoadMatrixd(matrix.m);
    if (looks == nullptr) {
        drawScene(scene, sectionView, window, false, rasterizer, target);
    } else {
        drawScene(scene, sectionView, window, false, *looks, pastFrom, rasterizer, target);
    }
    glLoadIdentity();
    glOrtho(0.0, frame.width, 0.0, frame.height, -1.0, 1.0);
    drawAxes(frame);
    drawEnds(frame);
    glPopMatrix();
}

void drawSectionOutline(const SectionOutline& outline) {
    setColour(sectionBandColour);
    glBegin(GL_LINE_LOOP);
    for (const MapPlace& p : outline.band) glVertex3d(p.x, p.y, 0.0);
    glEnd();
    setColour(sectionLineColour);
    glBegin(GL_LINE_STRIP);
    for (const MapPlace& p : outline.centreLine) glVertex3d(p.x, p.y, 0.0);
    glEnd();
}

void drawOutlineOverMainPicture(const SectionOutline& outline, const View& view, const TimeWindow& window,
                                MagnitudeLabel label, double aspect, float orbitDegrees) {
    glPushMatrix();
    glLoadMatrixd(mainViewMatrix(view, orbitDegrees, aspect).m);
    drawSectionOutline(outline);
    glLoadIdentity();
    applyCamera(mainView, aspect);
    drawStatusLine(view, window, label, aspect);
    glPopMatrix();
}

void drawOutlineOverTopDownPicture(const SectionOutline& outline, const ViewFrame& frame, double aspect) {
    glPushMatrix();
    glLoadMatrixd(fixedViewMatrix(topDownView, frame, aspect).m);
    drawSectionOutline(outline);
    glPopMatrix();
}
