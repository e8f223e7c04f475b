// Keyboard and mouse handlers of the main window: they change viewSettings or call
// the time-window operations; the display routines pick the change up next frame.
#include "Controls.h"

#include <GL/glut.h>

#include <cstdlib>

#include "SceneFraming.h"
#include "Marks.h"
#include "SectionWindow.h"
#include "SharedState.h"
#include "TimeControls.h"
#include "TimelineWindow.h"
#include "scene/Console.h"
#include "scene/TimeWindowOps.h"

static constexpr float fullTurn = 360.0f;

// The character code GLUT passes for the Esc key.
static constexpr unsigned char escapeKey = 27;

float stepDownAboveFloor(float value, float step) {
    const float candidate = value - step;
    return candidate > scaleFloor ? candidate : value;
}

float stepFor(float value, float step, float startValue, bool inProportion) {
    return inProportion ? step * value / startValue : step;
}

float wrapOneTurn(float degrees) {
    if (degrees > fullTurn) return degrees - fullTurn;
    if (degrees < -fullTurn) return degrees + fullTurn;
    return degrees;
}

void quitViewer() {
    printLine("Exiting...");
    printLine("");
    // Not exit(): freeglut's exit handler destroys the windows and calls their close
    // callback, this function, again, inside exit. The lines are flushed and nothing is
    // left to put away, so the process ends here.
    std::quick_exit(0);
}

static float zoomStepNow() {
    return stepFor(viewSettings.zoom, viewSettings.zoomStep, startZoom, viewSettings.stepsInProportion);
}

static float depthScaleStepNow() {
    return stepFor(viewSettings.depthScale, viewSettings.depthScaleStep, startDepthScale,
                   viewSettings.stepsInProportion);
}

void onKey(unsigned char key, int /*x*/, int /*y*/) {
    // While the date entry is open its digits, dashes, Backspace, Enter and J are its own.
    if (dateEntryTakes(key)) return;
    switch (key) {
    case escapeKey:
        quitViewer();
    // The minimum magnitude is 0 or a whole number from 3 to 7; 1, 2, 8 and 9 do nothing.
    case '0':
        viewSettings.minMagnitude = 0.0f;
        break;
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
        viewSettings.minMagnitude = static_cast<float>(key - '0');
        break;
    case 'a':
    case 'A':
        viewSettings.zoom += zoomStepNow();
        break;
    case 'z':
    case 'Z':
        viewSettings.zoom = stepDownAboveFloor(viewSettings.zoom, zoomStepNow());
        break;
    case 'x':
    case 'X':
        viewSettings.depthScale += depthScaleStepNow();
        break;
    case 's':
    case 'S':
        viewSettings.depthScale = stepDownAboveFloor(viewSettings.depthScale, depthScaleStepNow());
        break;
    case 'f':
    case 'F':
        fitViewsToScene();
        break;
    case 'g':
    case 'G':
        pauseForStep();
        stepForward();
        break;
    case 'h':
    case 'H':
        pauseForStep();
        stepBack();
        break;
    case 'o':
    case 'O':
        resetWindow();
        break;
    case 'p':
    case 'P':
        play();
        break;
    case '+':
        stepFaster();
        break;
    case '-':
        stepSlower();
        break;
    case '{':
        shortenWindow();
        break;
    case '}':
        lengthenWindow();
        break;
    case 'j':
    case 'J':
        openEntry();
        break;
    case 't':
    case 'T':
        toggleTimeline();
        break;
    // The keys added beside the view and time controls: the section, the pick and the list.
    case 'c':
        armSectionLine();
        break;
    case 'C':
        closeSection();
        break;
    case '[':
        changeHalfWidth(0.5);
        break;
    case ']':
        changeHalfWidth(2.0);
        break;
    case 'w':
    case 'W':
        writeSectionTable();
        break;
    case '?':
        toggleControlsList();
        break;
    default:
        break;
    }
}

void onSpecialKey(int key, int /*x*/, int /*y*/) {
    // The pan moves the scene, so the viewpoint travels the way the arrow points.
    switch (key) {
    case GLUT_KEY_LEFT:
        viewSettings.panX += viewSettings.panStep;
        break;
    case GLUT_KEY_RIGHT:
        viewSettings.panX -= viewSettings.panStep;
        break;
    case GLUT_KEY_UP:
        viewSettings.panY -= viewSettings.panStep;
        break;
    case GLUT_KEY_DOWN:
        viewSettings.panY += viewSettings.panStep;
        break;
    case GLUT_KEY_HOME:
        // Only the view itself: magnitude, time window, steps and anchor stay.
        resetView(viewSettings);
        break;
    default:
        break;
    }
}

void onMouseButton(int button, int state, int x, int y) {
    if (button != GLUT_LEFT_BUTTON || state != GLUT_DOWN) return;
    viewSettings.dragAnchorX = static_cast<float>(x);
    viewSettings.dragAnchorY = static_cast<float>(y);
}

void onMouseDrag(int x, int y) {
    const float dx = viewSettings.dragAnchorX - static_cast<float>(x);
    const float dy = viewSettings.dragAnchorY - static_cast<float>(y);
    // Each turn is rounded to single precision before it is added.
    const float turnY = dx * viewSettings.dragGain;
    const float turnX = dy * viewSettings.dragGain;
    viewSettings.rotationY += turnY;
    viewSettings.rotationX += turnX;
    viewSettings.rotationX = wrapOneTurn(viewSettings.rotationX);
    viewSettings.rotationY = wrapOneTurn(viewSettings.rotationY);
    // The anchor follows every event, so each one turns by the movement since the last.
    viewSettings.dragAnchorX = static_cast<float>(x);
    viewSettings.dragAnchorY = static_cast<float>(y);
}

void openWindow() { openWindow(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, windowDays); }
void pauseForStep() { pauseForStep(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, windowDays); }
void play() { play(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, windowDays); }
void resetWindow() { resetWindow(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount); }
void stepForward() { stepForward(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, dateStepDays); }
void stepBack() { stepBack(timeWindow, sceneArrays.quakes, sceneArrays.quakeCount, dateStepDays); }
