// The status texts: two bounded snprintf calls per frame, nothing else formatted.
#include "draw/StatusLine.h"

#include <cmath>
#include <climits>
#include <cstdio>

#include "draw/Cameras.h"
#include "draw/ViewGeometry.h"

int magnitudeTextValue(float minMagnitude) {
    // The controls only ever set one-digit whole numbers; the guards keep the
    // float-to-int conversion defined for anything else.
    if (std::isnan(minMagnitude)) return 0;
    if (minMagnitude >= 2147483648.0f) return INT_MAX;
    if (minMagnitude <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(minMagnitude);
}

void formStatusTexts(StatusTexts& texts, float minMagnitude, const char* windowStartText,
                     const char* windowEndText, MagnitudeLabel label) {
    const bool fractional = label == MagnitudeLabel::asFiltered && std::isfinite(minMagnitude) &&
                            minMagnitude != std::trunc(minMagnitude);
    if (fractional) {
        std::snprintf(texts.magnitudeText, sizeof texts.magnitudeText, "Magnitude >= %g",
                      static_cast<double>(minMagnitude));
    } else {
        std::snprintf(texts.magnitudeText, sizeof texts.magnitudeText, "Magnitude >= %1d",
                      magnitudeTextValue(minMagnitude));
    }
    std::snprintf(texts.dateText, sizeof texts.dateText, "%s - %s", windowStartText, windowEndText);
}

int statusBandRows(int height, double aspect) {
    const ScreenPoint top = projectedPoint(cameraTransform(mainView, aspect), 0.0, bandTop, 0.0, 1, height);
    return static_cast<int>(std::ceil(top.y));
}
