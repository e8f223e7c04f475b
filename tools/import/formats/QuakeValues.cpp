// Event types and value ranges shared by the quake readers.
#include "import/formats/QuakeValues.h"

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
    if (!(quake.depthKm >= -1000.0 && quake.depthKm <= 6371.0))
        fail("depth " + numberText(quake.depthKm) + " km lies outside -1000 to 6371");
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
