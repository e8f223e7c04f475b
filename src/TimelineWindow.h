// The Timeline window: the timeline picture (draw/TimelineDrawing.h) of the viewer's
// records, opened by T or --timeline and closed by T or its close button; a click in
// its plot moves the time window to the day under it.
#pragma once

#include "SharedState.h"

// Where the Timeline window opens: under the main window, 650 x 200.
constexpr int timelineScreenX = 0;
constexpr int timelineScreenY = 690;

// Creates the Timeline window with its callbacks, unless it is open; the current window
// stays current. Its close button closes it alone.
void openTimeline();

// T: opens the Timeline window, or closes it when it is open.
void toggleTimeline();

// Display callback: draws the timeline of the viewer's records at the window's size.
void displayTimeline();

// Mouse callback: a left press in the plot jumps the time window to the day under it.
void onTimelineMouse(int button, int state, int x, int y);

// What the Timeline window would show now at width x height.
TimelineShown timelineShownNow(int width, int height);

// Asks GLUT to draw the Timeline window again when what it shows has changed; the
// windows' change requests call it after every event.
void requestTimelinePicture();
