// The marks, each drawn through the matrix its window's picture was drawn with,
// worked out again here (draw/ViewGeometry.h) since the picture pops its own.
#include "Marks.h"

#include <GL/glut.h>

#include "ControlsHelp.h"
#include "Pointer.h"
#include "SharedState.h"
#include "TimeControls.h"
#include "Windows.h"
#include "draw/BandNote.h"
#include "draw/Cameras.h"
#include "draw/FramePieces.h"
#include "draw/SectionDrawing.h"
#include "draw/WindowMarks.h"

namespace {

bool showsLine(int view) {
    const ViewerSection& section = viewerSection;
    return (view == mainView || view == topDownView) && (section.open || (view == mainView && section.drawing));
}

bool showsMarks(int view) {
    return showsLine(view) || (view == mainView && (viewerMarks.controlsShown ||
                                                    (viewerPick.index >= 0 && viewerPick.window == mainWindow)));
}

Matrix4 sceneMatrixOf(int view) {
    return view == mainView ? mainViewMatrix(viewSettings, 0.0f, aspectRatio)
                            : fixedViewMatrix(view, fixedViewFrames[view], aspectRatio);
}

void drawLines(int view) {
    const ViewerSection& section = viewerSection;
    if (section.open && view == mainView)
        drawOutlineOverMainPicture(section.shown.outline, viewSettings, timeWindow, MagnitudeLabel::wholePart, aspectRatio,
                                   0.0f);
    if (section.open && view == topDownView)
        drawOutlineOverTopDownPicture(section.shown.outline, fixedViewFrames[topDownView], aspectRatio);
    if (view == mainView && section.drawing) {
        glPushMatrix();
        glLoadMatrixd(sceneMatrixOf(view).m);
        setColour(sectionLineColour);
        glBegin(GL_LINES);
        glVertex3d(section.fromX, section.fromY, 0.0);
        glVertex3d(section.toX, section.toY, 0.0);
        glEnd();
        glPopMatrix();
        glPushMatrix();
        applyCamera(mainView);
        drawStatusLine(viewSettings, timeWindow);
        glPopMatrix();
    }
    if (view != mainView) return;
    // The legend and the band's note the main picture draws over its scene stay over the line too.
    if (legendShown) drawViewerLegend();
    char note[bandNoteSize];
    formViewerBandNote(note);
    drawBandNote(note);
}

}  // namespace

void noteMarksChanged() {
    ++viewerMarks.generation;
    if (viewerMarks.generation == 0) viewerMarks.generation = 1;
}

void toggleControlsList() {
    viewerMarks.controlsShown = !viewerMarks.controlsShown;
    noteMarksChanged();
}

void addMarksToState(PictureState& state, int view) {
    state.marks = showsMarks(view) ? viewerMarks.generation : 0;
    state.ringed = viewerPick.index >= 0 ? static_cast<uint32_t>(viewerPick.index) + 1 : 0;
}

void ringPoint(const Matrix4& matrix, double x, double y, double z) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const ScreenPoint point = projectedPoint(matrix, x, y, z, viewport[2], viewport[3]);
    if (point.inFront) drawPickRing(point.x, point.y);
}

void drawPickedRecordBox(int top) {
    const QuakeRecord& quake = sceneArrays.quakes[viewerPick.index];
    drawTextPanel(pickedQuakeLines(sceneArrays, quake), GLUT_BITMAP_HELVETICA_12, top);
}

void drawWindowMarks(int view) {
    if (showsLine(view)) drawLines(view);
    const ViewerPick& pick = viewerPick;
    if (pick.index >= 0 && pick.index < sceneArrays.quakeCount) {
        const QuakeRecord& quake = sceneArrays.quakes[pick.index];
        ringPoint(sceneMatrixOf(view), quake.position.x, quake.position.y,
                  quakeHeight(quake.position.depth, viewSettings.depthScale, sceneArrays.depthDivisor));
    }
    if (view != mainView) return;
    int below = 0;
    if (viewerMarks.controlsShown)
        below = drawTextPanel(controlsListLines(viewSettings, timeWindow, dateStepDays, windowDays, sceneLooks, viewerSection),
                              GLUT_BITMAP_8_BY_13);
    if (pick.index >= 0 && pick.window == mainWindow) drawPickedRecordBox(below);
}
