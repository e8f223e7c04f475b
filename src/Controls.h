// The main window's keyboard, special-key and mouse handlers; they change state only
// (Esc aside, which ends the process) and never ask for a redraw.
#pragma once

// Smallest value, exclusive, that Z leaves the zoom and S the depth scale at.
constexpr float scaleFloor = 0.001f;

// value - step when that is more than scaleFloor, otherwise value unchanged (never clamped).
float stepDownAboveFloor(float value, float step);
// The step a key takes: step itself, or inProportion its share of value as of
// startValue (step * value / startValue), so that a fitted zoom of 0.05 steps by 0.0035.
float stepFor(float value, float step, float startValue, bool inProportion);
// Wraps an angle in degrees by one turn at most: above 360 loses 360, below -360 gains 360;
// exactly +-360 stay.
float wrapOneTurn(float degrees);

// Writes "Exiting..." and an empty line and ends the process with status 0: what Esc
// does, and what closing any window with the window manager's close button does.
[[noreturn]] void quitViewer();

// GLUT keyboard callback: key is the character code; x, y (window pixels) are not used.
// F fits every view to the whole scene (SceneFraming.h).
void onKey(unsigned char key, int x, int y);
// GLUT special-key callback: arrow keys pan, Home restores the start-up view.
void onSpecialKey(int key, int x, int y);
// GLUT mouse callback: a left-button press sets the drag anchor.
void onMouseButton(int button, int state, int x, int y);
// GLUT motion callback (any button held): turns the main view by the movement since the anchor.
void onMouseDrag(int x, int y);

// The time-window operations (scene/TimeWindowOps.h) on timeWindow over
// sceneArrays.quakes, the windows windowDays long, the steps by dateStepDays: what
// the keys call.
void openWindow();
void pauseForStep();
void play();
void resetWindow();
void stepForward();
void stepBack();
