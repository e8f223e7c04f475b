// The viewer's side of the crosses' drawing (draw/CrossDrawing.h): what the
// library does not ask the window system itself.
#pragma once

#include "draw/CrossDrawing.h"

// The current GLUT window as a target: a window, its GLUT id, and the size of
// its framebuffer as GLX knows it (GLUT's own size runs a frame ahead of the
// buffer's after a resize). An unknown target when GLX gives no size.
DrawingTarget currentWindowTarget();

// TREMVIS_DRAWING read at start-up; a word it does not know is named on
// standard error and the renderer chooses.
DrawingChoice drawingChoiceOfEnvironment();

// Writes a line of the drawing's report on standard error.
void reportDrawing(const std::string& line);
