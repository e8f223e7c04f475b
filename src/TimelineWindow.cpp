// The Timeline window's GLUT side: its creation, display, click and close.
#include "TimelineWindow.h"

#include <GL/freeglut.h>

#include <cstring>

#include "TimeControls.h"
#include "Windows.h"
#include "draw/FramePieces.h"

namespace {

// The close button closes the Timeline window alone; GLUT destroys it after this.
void onTimelineClosed() { timeline.window = 0; }

bool sameShown(const TimelineShown& a, const TimelineShown& b) {
    return a.width == b.width && a.height == b.height && a.firstIndex == b.firstIndex && a.endIndex == b.endIndex &&
           a.startDay == b.startDay && a.endDay == b.endDay && a.minMagnitude == b.minMagnitude;
}

}  // namespace

void openTimeline() {
    if (timeline.window != 0) return;
    const int current = glutGetWindow();
    // The other windows' close buttons still end the viewer: their own callbacks exit.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitWindowSize(timelineStartWidth, timelineStartHeight);
    glutInitWindowPosition(timelineScreenX, timelineScreenY);
    timeline.window = glutCreateWindow("Timeline");
    glutDisplayFunc(displayTimeline);
    glutMouseFunc(onTimelineMouse);
    glutCloseFunc(onTimelineClosed);
    if (current != 0) glutSetWindow(current);
}

void toggleTimeline() {
    if (timeline.window == 0) {
        openTimeline();
        return;
    }
    const int window = timeline.window;
    timeline.window = 0;
    glutDestroyWindow(window);
}

TimelineShown timelineShownNow(int width, int height) {
    TimelineShown shown;
    shown.width = width;
    shown.height = height;
    shown.firstIndex = timeWindow.firstIndex;
    shown.endIndex = timeWindow.endIndex;
    shown.startDay = dayNumber(timeWindow.windowStart);
    shown.endDay = dayNumber(timeWindow.windowEnd);
    shown.minMagnitude = viewSettings.minMagnitude;
    return shown;
}

void displayTimeline() {
    if (timeline.window == 0) return;
    glutSetWindow(timeline.window);
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    const TimelineLayout& layout = timeline.catalogue.layout;
    const bool resized = layout.width != width || layout.height != height;
    if (resized) timeline.catalogue = timelineCatalogue(sceneArrays, sceneLooks, width, height);
    timeline.shown = timelineShownNow(width, height);
    clearFrame();
    drawTimeline(timeline.catalogue, sceneArrays, timeWindow, viewSettings.minMagnitude);
    glutSwapBuffers();
    // Mesa learns a window's new size at a swap: the first picture of a new size is
    // drawn once more, into buffers of that size.
    if (resized) glutPostRedisplay();
}

void onTimelineMouse(int button, int state, int x, int y) {
    if (button != GLUT_LEFT_BUTTON || state != GLUT_DOWN) return;
    const std::optional<CalendarDay> day = timelineClickDay(timeline.catalogue.layout, timeline.catalogue.axes, x, y);
    if (day && jumpTo(*day)) requestChangedPictures();
}

void requestTimelinePicture() {
    if (timeline.window == 0) return;
    if (!sameShown(timelineShownNow(timeline.shown.width, timeline.shown.height), timeline.shown))
        glutPostWindowRedisplay(timeline.window);
}
