// The viewer's side of the crosses' drawing (draw/CrossDrawing.h): what the
// library does not ask the window system itself.
#pragma once

#include "draw/CrossDrawing.h"

// The current GLUT window as a target: a window, its GLUT id and its size. Right
// after a resize Mesa's buffer may still have the old size for a frame; the
// rasterised picture is then cut to the smaller of the two, as GL cuts its own
// lines, and the window is drawn again at the next event (presentPicture).
// An unknown target when GLUT gives no size.
DrawingTarget currentWindowTarget();

// TREMVIS_DRAWING read at start-up; a word it does not know is named on
// standard error and the renderer chooses.
DrawingChoice drawingChoiceOfEnvironment();

// Writes a line of the drawing's report on standard error.
void reportDrawing(const std::string& line);
