// The marks the viewer lays over its pictures: the section's line and band on the
// map of the main and top-down windows, a line being drawn, the ring round the
// picked quake in every window, the picked record's box and the controls' list.
#pragma once

#include "draw/PictureCache.h"
#include "draw/ViewGeometry.h"

// Records that something laid over the pictures changed, so every window showing
// marks draws again.
void noteMarksChanged();

// ?: shows the controls' list over the main window, or hides it.
void toggleControlsList();

// Puts the marks view (a ViewIndex) shows into state: 0 and 0 when it shows none,
// so that without a section, a pick or the list every state is as it was.
void addMarksToState(PictureState& state, int view);

// Draws view's marks over its picture, just drawn in the current window.
void drawWindowMarks(int view);

// The ring round the picked quake where the quake's cross centre (x, y, z) lands
// through matrix, in the viewport in force; nothing when it is out of sight.
void ringPoint(const Matrix4& matrix, double x, double y, double z);

// The picked record's box at the current window's left edge, top pixels below its top.
void drawPickedRecordBox(int top);
