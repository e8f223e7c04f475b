// The four GLUT windows, their display routines and the pieces of one frame.
#pragma once

#include "render/StatusLine.h"

struct SceneLooks;

// ---------------------------------------------------------------------------
// GLUT set-up and callbacks: what start-up and GLUT's main loop call.
// ---------------------------------------------------------------------------

// Initialises GLUT, creates the four windows, registers every callback and
// runs GLUT's main loop; returns only if that loop ever does.
void setUpWindows(int& argc, char** argv);

// Everything setUpWindows does before the main loop: glutInit with argc and
// argv, the display mode, the four windows in order with their callbacks and
// one timer each. Sets the four window ids. Tests call it for real windows.
void createWindows(int& argc, char** argv);

// Display callbacks: each selects its window, puts its picture in the back
// buffer (the kept one while nothing it shows has changed, else the scene
// drawn anew and kept; see PictureCache.h) and swaps. GLUT calls them when a
// window is exposed or resized and when requestChangedPictures asks.
void displayMain();
void displayTopDown();
void displaySouth();
void displayEast();

// Asks GLUT to draw again every window whose picture would differ from the one
// it shows (the view, the time window or the window's frame changed). The
// input handlers and the timer tick run it after every event, so each change
// shows in the next frame of every window it touches and a window at rest is
// not drawn at all.
void requestChangedPictures();

// GLUT timer callback: a playback tick, the changed pictures asked for, then
// re-arms itself with timerDelayMs and value 1.
void onTimer(int value);

// ---------------------------------------------------------------------------
// Frame pieces: one window's picture into the current GL context, for the
// display routines above and for tests, benchmarks and offscreen rendering.
// None of them selects a window or swaps, except drawMainFrame, which selects
// the main window. Each leaves the projection stack as deep as it found it.
// ---------------------------------------------------------------------------

// First step of every frame, with the frame's window current: identity
// projection, black clear of colour and depth; ends the process with status 1
// ("Error: Invalud RGBA colormap size") if the window has a colour map.
void beginFrame();

// beginFrame without its colour-map check, for a GL context that GLUT did not
// make (offscreen rendering): identity projection, black clear of colour and depth.
void clearFrame();

// Applies gluPerspective and the gluLookAt camera of a view (a ViewIndex)
// to the current matrix.
void applyCamera(int view);

// Draws the status band and its two texts (minimum magnitude, window dates)
// through whatever camera is in force; the main picture draws it with the
// main camera alone. label: how the minimum magnitude reads (the viewer's whole part
// by default).
void drawStatusLine(MagnitudeLabel label = MagnitudeLabel::wholePart);

// The main window's picture on a begun frame: the camera, the user's turn,
// pan and zoom pushed on top of it for the scene alone, then the status line.
// Its city labels are the main window's, whichever window is current.
// Pushes the projection matrix twice and pops it twice. label: as drawStatusLine's;
// looks, when given, draw the scene as drawScene(inMainWindow, *looks, pastFrom) does.
void drawMainPicture(MagnitudeLabel label = MagnitudeLabel::wholePart, const SceneLooks* looks = nullptr,
                     int pastFrom = 0);

// A fixed view's picture (view: topDownView, southView or eastView) on a begun
// frame: its camera and the scene, with a fixed view's city labels. Pushes
// twice and pops twice.
void drawFixedPicture(int view, const SceneLooks* looks = nullptr, int pastFrom = 0);

// The main window's frame up to its swap: selects the main window, begins the
// frame and draws the main picture.
void drawMainFrame();
