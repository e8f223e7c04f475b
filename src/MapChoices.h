// The map options of the command line on the viewer's records, once the scene is loaded.
#pragma once

#include "draw/SharedOptions.h"

// Loads what choices name beside the scene (the plate boundaries, moved as the scene was)
// into the viewer's records and sets mapLooks to draw them; under --fit fits the views.
// False, after the console line that says why, when a file cannot be loaded.
bool startMapLooks(const SharedChoices& choices);
