// Keyboard and mouse handlers of the main window.
#include "input/Controls.h"

void onKey(unsigned char /*key*/, int /*x*/, int /*y*/) {}
void onSpecialKey(int /*key*/, int /*x*/, int /*y*/) {}
void onMouseButton(int /*button*/, int /*state*/, int /*x*/, int /*y*/) {}
void onMouseDrag(int /*x*/, int /*y*/) {}
