// The map options of the command line on the viewer's records, once the scene is loaded.
#pragma once

#include "draw/SharedOptions.h"

// Loads what choices name beside the scene (the plate boundaries, moved as the scene was)
// into the viewer's records and sets mapLooks to draw them; under --fit fits the views.
// False, after the console line that says why, when a file cannot be loaded.
bool startMapLooks(const SharedChoices& choices);

// Lays the map's overlay (draw/MapOverlay.h) over the main window's picture just drawn,
// width x height pixels, clear of its status band and legend; nothing without map texts.
void layMapOverlay(int width, int height);
