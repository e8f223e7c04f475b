// The pointer beyond turning the view: a click (press and release within a few
// pixels) picks the quake whose cross lies under it, the wheel zooms as A and Z do,
// and a left drag after c draws a section's new line on the map.
#pragma once

#include <string>
#include <vector>

#include "scene/Scene.h"

// Wheel steps as freeglut reports them, as buttons: away from the user, towards.
constexpr int wheelUpButton = 3;
constexpr int wheelDownButton = 4;

// The record of a picked quake as its box shows it, a line each: date and time to
// the hundredth, latitude, longitude, depth, magnitude.
std::vector<std::string> pickedQuakeLines(const SceneArrays& scene, const QuakeRecord& quake);
// The same as one line, as standard output gets it.
std::string pickedQuakeLine(const SceneArrays& scene, const QuakeRecord& quake);

// What the main window's mouse callback does first, before the drag's anchor: the
// wheel's zoom, a left press that may turn out a click, the ends of a line being
// drawn, and the pick of a click. window is the GLUT window the event came from.
void pointerButton(int window, int button, int state, int x, int y);
// What the main window's motion callback does first: true when the drag draws a
// section's line (and so turns nothing).
bool pointerDrag(int x, int y);
// Picks the quake whose drawn cross lies nearest the pixel (x, y) of window (the
// main or the section window, GLUT's pixels), within pickRadiusPixels; a click on
// nothing clears the pick. Prints the picked record.
void pickAt(int window, int x, int y);
