// Event types and value ranges shared by the quake readers.
#include "import/formats/QuakeValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/AsciiText.h"
#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"

const char* const isoExample = "an ISO 8601 time such as 2018-02-07T01:26:13.840Z";

void checkPosition(double latitude, double longitude, const std::function<void(const std::string&)>& fail) {
    if (latitude < -90.0 || latitude > 90.0) fail("latitude " + numberText(latitude) + " lies outside -90 to 90");
    if (longitude < -360.0 || longitude > 360.0)
        fail("longitude " + numberText(longitude) + " lies outside -360 to 360");
}

// No scale reaches past 10 and no quake lies below the centre of the Earth: a value
// beyond either is garbage, and one beyond a float's range the viewer cannot read.
void checkMagnitudeAndDepth(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail) {
    if (quake.hasMagnitude && !(quake.magnitude >= -10.0 && quake.magnitude <= 10.0))
        fail("magnitude " + numberText(quake.magnitude) + " lies outside -10 to 10");
    if (!(quake.depthKm >= highestDepthKm && quake.depthKm <= deepestDepthKm))
        fail("depth " + numberText(quake.depthKm) + " km lies outside -1000 to 6371");
}

std::string depthUnitDoubt(const ImportedQuake* quakes, size_t count, double kmPerUnit) {
    // The deepest earthquakes lie near 700 km; one written within a kilometre of the surface
    // in metres is a small local one, and a whole file of them is rare.
    constexpr double deepestQuakeKm = 800.0;
    double deepest = 0.0;
    for (size_t i = 0; i < count; ++i) deepest = std::max(deepest, std::fabs(quakes[i].depthKm));
    char text[300];
    if (kmPerUnit < 1.0 && deepest > 0.0 && deepest < 1.0) {
        std::snprintf(text, sizeof text,
                      "every depth lies within 1 km of the surface (the deepest %.3g km), as if the file gave km, not "
                      "QuakeML's metres (GeoNet's QuakeML 1.0.1 does); if so, give --depth-unit km",
                      deepest);
        return text;
    }
    if (kmPerUnit >= 1.0 && deepest > deepestQuakeKm) {
        std::snprintf(text, sizeof text,
                      "depths reach %.0f km, deeper than any earthquake (about 700 km), as if the depth column gave "
                      "metres; if so, give --depth-unit m",
                      deepest);
        return text;
    }
    return std::string();
}

std::string normalType(std::string_view text) {
    std::string type = asciiLowered(std::string(trimmed(text)));
    // Older EMSC QuakeML writes <type>null</type> on every event: no type given, as when the
    // element is missing, so those events count as earthquakes.
    if (type == "null") type.clear();
    return type;
}

void checkQuakeValues(const ImportedQuake& quake, const std::function<void(const std::string&)>& fail) {
    checkPosition(quake.latitude, quake.longitude, fail);
    checkMagnitudeAndDepth(quake, fail);
}
