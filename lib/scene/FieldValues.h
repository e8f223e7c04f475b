// The conversions every scene file reader makes of its fields: numbers read as
// atof reads them, then narrowed to float, and the check that a point is one.
#pragma once

#include <cmath>

#include "format/LenientNumbers.h"

inline float fieldAsFloat(const char* field) { return static_cast<float>(lenientAtof(field)); }

inline bool allFinite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
