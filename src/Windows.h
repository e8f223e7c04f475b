// The four GLUT windows, their display routines and the pieces of one frame.
#pragma once

#include <functional>

#include "draw/FramePieces.h"
#include "draw/PictureCache.h"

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

// What a display routine puts in the back buffer: the kept picture while state
// (the one it was drawn from) still holds, else a begun frame that draw fills,
// which is then kept. The window is current; the caller swaps.
void presentPicture(KeptPicture& kept, const PictureState& state, const std::function<void()>& draw);
// The current window's size as GLUT reports it and the viewport in force, as a
// state holding nothing else.
PictureState currentFrameState();
// The main window's legend of the looks its command line asked for.
void drawViewerLegend();

// GLUT timer callback: a playback tick, the changed pictures asked for, then
// re-arms itself with timerDelayMs and value 1.
void onTimer(int value);

// ---------------------------------------------------------------------------
// The frame pieces (draw/FramePieces.h) on the viewer's records, for the display
// routines and for tests. None of them selects a window or swaps, except
// drawMainFrame, which selects the main window.
// ---------------------------------------------------------------------------

// First step of every frame, with the frame's window current: clearFrame, then
// ends the process with status 1 ("Error: Invalud RGBA colormap size") if the
// window has a colour map.
void beginFrame();

// drawScene of sceneArrays, viewSettings and timeWindow, with the label font of
// the current window.
void drawScene();
// drawCityMarker at the zoom of viewSettings, with the label font of the current window.
void drawCityMarker(float x, float y, float z, const char* name);
// drawStatusLine of viewSettings and timeWindow.
void drawStatusLine();
// drawMainPicture of sceneArrays, viewSettings and timeWindow.
void drawMainPicture();
// drawFixedPicture of a view (a ViewIndex) of sceneArrays, viewSettings and timeWindow.
void drawFixedPicture(int view);

// The main window's frame up to its swap: selects the main window, begins the
// frame and draws the main picture.
void drawMainFrame();
