// The extents of the scene the loader gathers while it reads, for centring it.
#pragma once

#include <algorithm>

// Running minimum and maximum of one axis over every value seen so far.
struct AxisExtent {
    bool seen = false;
    double minimum = 0.0;
    double maximum = 0.0;

    void include(float value) {
        if (!seen) {
            minimum = maximum = value;
            seen = true;
        } else {
            minimum = std::min(minimum, static_cast<double>(value));
            maximum = std::max(maximum, static_cast<double>(value));
        }
    }
    // Takes in every value another extent has seen.
    void include(const AxisExtent& other) {
        if (!other.seen) return;
        if (!seen) {
            *this = other;
        } else {
            minimum = std::min(minimum, other.minimum);
            maximum = std::max(maximum, other.maximum);
        }
    }
    // The middle of the range; an axis without any value centres at 0.
    float centre() const { return seen ? static_cast<float>((maximum + minimum) / 2.0) : 0.0f; }
};

struct SceneExtents {
    AxisExtent x;
    AxisExtent y;
    AxisExtent depth;
};
