// Clicks, the wheel and the drawing of a section's line, over the viewer's records.
#include "Pointer.h"

#include <GL/glut.h>

#include <cstdio>

#include "Controls.h"
#include "Marks.h"
#include "SectionWindow.h"
#include "SharedState.h"
#include "draw/Cameras.h"
#include "draw/QuakeLooks.h"
#include "draw/QuakePick.h"
#include "draw/StatusLine.h"
#include "scene/Console.h"
#include "scene/Processors.h"

namespace {

std::string formatted(const char* format, double a, double b = 0.0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string dateAndTime(const QuakeRecord& quake) {
    const CalendarDate date(quake.date);
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d.%02d", date.text(), quake.time.hour, quake.time.minute,
                  quake.time.second, quake.time.hundredths);
    return text;
}

// The current window's size, which GLUT's reshape makes its viewport.
struct WindowSize {
    int width;
    int height;
};

WindowSize currentWindowSize() { return WindowSize{glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)}; }

// The map point under the main window's pixel (x, y), GLUT's pixels.
bool mapPointUnder(int x, int y, double& mapX, double& mapY) {
    const WindowSize size = currentWindowSize();
    return mapPointAt(mainViewMatrix(viewSettings, 0.0f, aspectRatio), pointerPixelX(x),
                      pointerPixelY(y, size.height), size.width, size.height, mapX, mapY);
}

// The question of a click at (x, y) in a window of that size showing window's
// records of quakes under the viewer's looks.
PickQuestion questionOf(const QuakeRecord* quakes, int quakeCount, const TimeWindow& window, WindowSize size, int x,
                        int y) {
    PickQuestion q;
    q.quakes = quakes;
    q.quakeCount = quakeCount;
    q.firstIndex = window.firstIndex;
    q.endIndex = window.endIndex;
    q.pastFirst = looksArePlain(sceneLooks)
                      ? window.firstIndex
                      : lookedPastFirst(sceneLooks, quakes, quakeCount, 0, window.firstIndex, window.windowStart);
    q.biggestOnTop = sceneLooks.biggestOnTop;
    q.minMagnitude = viewSettings.minMagnitude;
    q.width = size.width;
    q.height = size.height;
    q.pointerX = pointerPixelX(x);
    q.pointerY = pointerPixelY(y, size.height);
    return q;
}

int pickInMainWindow(int x, int y) {
    const WindowSize size = currentWindowSize();
    PickQuestion q = questionOf(sceneArrays.quakes, sceneArrays.quakeCount, timeWindow, size, x, y);
    q.depthScale = viewSettings.depthScale;
    q.depthDivisor = sceneArrays.depthDivisor;
    q.matrix = mainViewMatrix(viewSettings, 0.0f, aspectRatio);
    // The status band is drawn last, over any cross behind it; it stands in the main
    // camera's own view (the start-up view's: no turn, no pan, zoom 1).
    q.hiddenBelow = projectedPoint(mainViewMatrix(startUpView, 0.0f, aspectRatio), 0.0, bandTop, 0.0, size.width,
                                   size.height)
                        .y;
    return pickQuake(q, usableProcessorCount());
}

int pickInSectionWindow(int x, int y) {
    const ViewerSection& section = viewerSection;
    const WindowSize size = currentWindowSize();
    const SectionFrame frame = sectionFrameOf(size.width, size.height, section.shown.picture.lengthKm,
                                              section.shown.picture.deepestKm, section.exaggeration);
    const TimeWindow window = sectionWindowOf(section.shown.quakes, timeWindow);
    PickQuestion q = questionOf(section.shown.picture.quakes.begin(), section.shown.picture.quakes.size(), window,
                                size, x, y);
    q.depthScale = static_cast<float>(section.exaggeration);
    q.depthDivisor = static_cast<float>(-section.shown.picture.kmPerUnit);
    q.matrix = sectionSceneMatrix(frame, section.shown.picture.kmPerUnit);
    const int picked = pickQuake(q, usableProcessorCount());
    return picked < 0 ? -1 : section.shown.quakes.index[static_cast<size_t>(picked)];
}

void finishLine(int x, int y) {
    ViewerSection& section = viewerSection;
    mapPointUnder(x, y, section.toX, section.toY);
    section.drawing = false;
    section.armed = false;
    noteMarksChanged();
    SectionLine line;
    line.halfWidthKm = section.open ? section.shown.line.halfWidthKm : defaultHalfWidthKm;
    latitudeLongitudeOf(sceneArrays, section.fromX, section.fromY, line.latitudeA, line.longitudeA);
    latitudeLongitudeOf(sceneArrays, section.toX, section.toY, line.latitudeB, line.longitudeB);
    if (!sectionLineUsable(line)) {
        printLine("The line drawn is too short for a section; press c to draw another");
        return;
    }
    openSection(line);
}

}  // namespace

std::vector<std::string> pickedQuakeLines(const SceneArrays& scene, const QuakeRecord& quake) {
    return {dateAndTime(quake), formatted("latitude %.4f", latitudeOfQuake(scene, quake)),
            formatted("longitude %.4f", longitudeOfQuake(scene, quake)),
            formatted("depth %.2f km", quake.position.depth), formatted("magnitude %.2f", quake.magnitude)};
}

std::string pickedQuakeLine(const SceneArrays& scene, const QuakeRecord& quake) {
    return "Picked quake: " + dateAndTime(quake) +
           formatted(", latitude %.4f, longitude %.4f", latitudeOfQuake(scene, quake), longitudeOfQuake(scene, quake)) +
           formatted(", depth %.2f km, magnitude %.2f", quake.position.depth, quake.magnitude);
}

void pointerButton(int window, int button, int state, int x, int y) {
    if (state == GLUT_DOWN && (button == wheelUpButton || button == wheelDownButton)) {
        if (window == mainWindow) onKey(button == wheelUpButton ? 'a' : 'z', x, y);
        return;
    }
    if (button != GLUT_LEFT_BUTTON) return;
    ViewerPick& pick = viewerPick;
    ViewerSection& section = viewerSection;
    if (state == GLUT_DOWN) {
        pick = ViewerPick{pick.index, pick.window, true, window, x, y};
        if (window == mainWindow && section.armed && mapPointUnder(x, y, section.fromX, section.fromY)) {
            section.drawing = true;
            section.toX = section.fromX;
            section.toY = section.fromY;
            noteMarksChanged();
        }
        return;
    }
    const bool click = pick.pressed && pick.pressWindow == window && isClick(pick.pressX, pick.pressY, x, y);
    pick.pressed = false;
    if (section.drawing) {
        if (click) {
            // A line of no length: the next drag draws it.
            section.drawing = false;
            noteMarksChanged();
            return;
        }
        finishLine(x, y);
        return;
    }
    if (click) pickAt(window, x, y);
}

bool pointerDrag(int x, int y) {
    ViewerSection& section = viewerSection;
    if (!section.drawing) return false;
    mapPointUnder(x, y, section.toX, section.toY);
    noteMarksChanged();
    return true;
}

void pickAt(int window, int x, int y) {
    const int picked = window == sectionWindow && viewerSection.open ? pickInSectionWindow(x, y)
                                                                     : pickInMainWindow(x, y);
    ViewerPick& pick = viewerPick;
    if (picked < 0) {
        if (pick.index >= 0) noteMarksChanged();
        pick.index = -1;
        return;
    }
    pick.index = picked;
    pick.window = window;
    noteMarksChanged();
    printLine(pickedQuakeLine(sceneArrays, sceneArrays.quakes[picked]).c_str());
}
