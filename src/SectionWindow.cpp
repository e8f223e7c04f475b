// The section window and the section's keys, over the viewer's records.
#include "SectionWindow.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "Controls.h"
#include "Marks.h"
#include "Pointer.h"
#include "SharedState.h"
#include "WindowTarget.h"
#include "Windows.h"
#include "draw/QuakeLooks.h"
#include "draw/SectionDrawing.h"
#include "scene/Console.h"
#include "scene/Processors.h"
#include "scene/SectionTable.h"

namespace {

constexpr double leastExaggeration = 0.125;
constexpr double mostExaggeration = 64.0;

// The section window's keys: x and s exaggerate its depth; every other key does
// what it does in the main window.
void sectionKeyEvent(unsigned char key, int x, int y) {
    if (key == 'x' || key == 'X' || key == 's' || key == 'S') {
        changeSectionExaggeration(key == 'x' || key == 'X');
    } else {
        onKey(key, x, y);
    }
    requestChangedPictures();
}

void sectionMouseEvent(int button, int state, int x, int y) {
    pointerButton(sectionWindow, button, state, x, y);
    requestChangedPictures();
}

// The window manager's close button closes the section, not the viewer.
void sectionWindowClosed() {
    sectionWindow = 0;
    closeSection();
}

SectionFrame currentSectionFrame(int width, int height) {
    const ViewerSection& section = viewerSection;
    return sectionFrameOf(width, height, section.shown.picture.lengthKm, section.shown.picture.deepestKm, section.exaggeration);
}

void drawSection() {
    const ViewerSection& section = viewerSection;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const SectionFrame frame = currentSectionFrame(viewport[2], viewport[3]);
    const TimeWindow window = sectionWindowOf(section.shown.quakes, timeWindow);
    const SceneLooks* looks = looksArePlain(sceneLooks) ? nullptr : &sceneLooks;
    const DrawingTarget target = currentWindowTarget();
    drawSectionPicture(section.shown.picture, frame, viewSettings, window, looks, 0, crossRasterizer, &target);
    const int picked = viewerPick.index;
    const SectionRange range = sectionRangeOf(section.shown.quakes, picked, picked + 1);
    if (picked >= 0 && range.end > range.first) {
        const QuakeRecord& record = section.shown.picture.quakes[range.first];
        ringPoint(sectionSceneMatrix(frame, section.shown.picture.kmPerUnit), record.position.x, record.position.y,
                  quakeHeight(record.position.depth, static_cast<float>(section.exaggeration),
                              static_cast<float>(-section.shown.picture.kmPerUnit)));
    }
    if (picked >= 0 && viewerPick.window == sectionWindow) drawPickedRecordBox(0);
}

}  // namespace

double steppedHalfWidth(double halfWidthKm, double factor) {
    return std::clamp(halfWidthKm * factor, narrowestHalfWidthKm, widestHalfWidthKm);
}

double steppedExaggeration(double exaggeration, bool deeper) {
    const double step = std::sqrt(2.0);
    return std::clamp(deeper ? exaggeration * step : exaggeration / step, leastExaggeration, mostExaggeration);
}

void openSection(const SectionLine& line) {
    ViewerSection& section = viewerSection;
    section.shown = showSection(sceneArrays, line, usableProcessorCount());
    section.open = true;
    noteMarksChanged();
    if (mainWindow != 0 && sectionWindow == 0) createSectionWindow();
}

void closeSection() {
    ViewerSection& section = viewerSection;
    if (!section.open && !section.armed) return;
    const double exaggeration = section.exaggeration;
    section = ViewerSection();
    section.exaggeration = exaggeration;
    keptPictures.section = KeptPicture();
    if (viewerPick.window == sectionWindow) viewerPick.window = 0;
    if (sectionWindow != 0) {
        const int window = sectionWindow;
        sectionWindow = 0;
        glutDestroyWindow(window);
    }
    noteMarksChanged();
}

void armSectionLine() {
    viewerSection.armed = true;
    noteMarksChanged();
}

void changeHalfWidth(double factor) {
    const ViewerSection& section = viewerSection;
    if (!section.open) return;
    SectionLine line = section.shown.line;
    line.halfWidthKm = steppedHalfWidth(line.halfWidthKm, factor);
    if (line.halfWidthKm != section.shown.line.halfWidthKm) openSection(line);
}

void changeSectionExaggeration(bool deeper) {
    viewerSection.exaggeration = steppedExaggeration(viewerSection.exaggeration, deeper);
}

void writeSectionTable() {
    const ViewerSection& section = viewerSection;
    if (!section.open) {
        printLine("No section to write: --section or c draws one");
        return;
    }
    const std::string text =
        sectionTableText(sceneArrays, section.shown.line, section.shown.quakes, timeWindow, viewSettings.minMagnitude);
    if (!writeFileWhole(sectionTableName, text)) {
        printLine((std::string("Could not write ") + sectionTableName + ": " + std::strerror(errno)).c_str());
        return;
    }
    const long rows = static_cast<long>(std::count(text.begin(), text.end(), '\n')) - 1;
    printLine((std::string("Wrote ") + sectionTableName + ": " + std::to_string(rows) + " quakes").c_str());
}

void createSectionWindow() {
    const int current = glutGetWindow();
    // Closing this window closes the section only; the others still end the viewer.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitWindowSize(sectionWindowWidth, sectionWindowHeight);
    glutInitWindowPosition(sectionWindowX, sectionWindowY);
    sectionWindow = glutCreateWindow(sectionWindowTitle);
    glutDisplayFunc(displaySection);
    glutKeyboardFunc(sectionKeyEvent);
    glutMouseFunc(sectionMouseEvent);
    glutCloseFunc(sectionWindowClosed);
    if (current != 0) glutSetWindow(current);
}

PictureState sectionPictureState(const PictureState& frame) {
    PictureState state;
    state.width = frame.width;
    state.height = frame.height;
    std::copy(frame.viewport, frame.viewport + 4, state.viewport);
    state.view.minMagnitude = viewSettings.minMagnitude;
    state.view.depthScale = static_cast<float>(viewerSection.exaggeration);
    const TimeWindow window = sectionWindowOf(viewerSection.shown.quakes, timeWindow);
    state.firstIndex = window.firstIndex;
    state.endIndex = window.endIndex;
    addLooksToState(state, sceneLooks, false, timeWindow);
    state.marks = viewerMarks.generation;
    state.ringed = viewerPick.index >= 0 ? static_cast<uint32_t>(viewerPick.index) + 1 : 0;
    return state;
}

void displaySection() {
    if (sectionWindow == 0) return;
    glutSetWindow(sectionWindow);
    presentPicture(keptPictures.section, sectionPictureState(currentFrameState()), drawSection);
    glutSwapBuffers();
}

void requestChangedSectionPicture() {
    if (sectionWindow == 0) return;
    KeptPicture& kept = keptPictures.section;
    if (kept.drawAgain || !sameState(sectionPictureState(kept.shown), kept.shown)) glutPostWindowRedisplay(sectionWindow);
    kept.drawAgain = false;
}
