// The four GLUT windows, their display routines and the frame cycle.
#pragma once

// Initialises GLUT, creates the four windows, registers every callback and
// runs GLUT's main loop; returns only if that loop ever does.
void setUpWindows(int& argc, char** argv);
