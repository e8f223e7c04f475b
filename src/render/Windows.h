// The four GLUT windows, their display routines and the frame cycle.
#pragma once

// Initialises GLUT, creates the four windows, registers every callback and
// runs GLUT's main loop; returns only if that loop ever does.
void setUpWindows(int& argc, char** argv);

// Everything setUpWindows does before the main loop: glutInit with argc and
// argv, the display mode, the four windows in order with their callbacks and
// one timer each. Sets the four window ids. Tests call it for real windows.
void createWindows(int& argc, char** argv);

// First step of every frame, with the frame's window current: identity
// projection, black clear of colour and depth; ends the process with status 1
// ("Error: Invalud RGBA colormap size") if the window has a colour map.
void beginFrame();

// Applies gluPerspective and the gluLookAt camera of a view (a ViewIndex)
// to the current matrix.
void applyCamera(int view);

// Draws the status band and its two texts (minimum magnitude, window dates)
// through whatever camera is in force; the main window's display routine
// calls it with the main camera alone.
void drawStatusLine();

// The main window's frame up to its swap: selects the window, begins the frame,
// sets the camera and the user's turn, pan and zoom for the scene, draws it and
// then the status line. Leaves the camera pushed (projection stack two deep).
void drawMainFrame();

// Display and idle callbacks: each selects its window, draws one frame, swaps
// and asks for its own window to be drawn again.
void displayMain();
void displayTopDown();
void displaySouth();
void displayEast();
