// What the viewer asks of its picture beyond its four views: a section along a
// line with its own window, the quake a click picked, and the controls' list on
// screen. Records only; their one instance each lives in SharedState.
#pragma once

#include <cstdint>

#include "draw/SectionDrawing.h"
#include "scene/Section.h"

// The section: its line and band, the band's quakes, how the section window draws
// them, and a line being drawn on the map.
struct ViewerSection {
    bool open = false;  // a line is set and the section window shows it
    SectionShown shown;
    double exaggeration = 1.0;  // the section window's depth exaggeration
    bool armed = false;         // c: the next left drag in the main window draws a new line
    bool drawing = false;       // that drag is under way, from (fromX, fromY) to (toX, toY) on the map
    double fromX = 0.0, fromY = 0.0, toX = 0.0, toY = 0.0;
};

// The quake a click picked, and a left press that may yet be a click.
struct ViewerPick {
    int index = -1;   // the picked record, -1 for none
    int window = 0;   // the GLUT id of the window it was picked in, which shows its record
    bool pressed = false;  // a left press whose release is awaited
    int pressWindow = 0;
    int pressX = 0, pressY = 0;  // GLUT's window pixels of the press
};

// What is laid over the pictures: everything but the picked quake itself changes
// marksGeneration, so a window whose marks change draws again.
struct ViewerMarks {
    bool controlsShown = false;  // ?: the controls' list over the main window
    uint32_t generation = 1;     // never 0, which stands for "no marks"
};
