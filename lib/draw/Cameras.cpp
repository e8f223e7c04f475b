// The window table: titles, sizes, positions and cameras of the four views.
#include "draw/Cameras.h"

// The small views form a column right of the main window, 30 pixels apart under
// the first and 25 under the second: the east view stands at 455, not 460, and
// that is the layout, not a slip. The side views look along their up
// vector, which leaves gluLookAt no side direction; the eyes' tiny z offsets
// (0.00001 and 0.0001, not 0) give it one, short but not zero, and with it +z up
// the screen. Do not round them to 0.
const ViewLayout viewLayouts[viewCount] = {
    {"Quellith", 650, 650, 0, 0, {0.0, -10.0, 15.0, 0.0, 1.0, 0.0}},
    {"top down", 200, 200, 660, 0, {0.0, 0.0, 15.0, 0.0, 1.0, 0.0}},
    {"S looking N", 200, 200, 660, 230, {0.0, -24.0, 0.00001, 0.0, 1.0, 0.0}},
    {"E looking W", 200, 200, 660, 455, {21.0, 0.0, 0.0001, -1.0, 0.0, 0.0}},
};
