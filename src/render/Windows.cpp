// Window set-up; the views arrive with the window subsystem.
#include "render/Windows.h"

void setUpWindows(int& /*argc*/, char** /*argv*/) {}
