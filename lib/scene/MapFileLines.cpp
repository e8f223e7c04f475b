// A map file read line by line through the scene's own line reader and field splitter.
#include "scene/MapFileLines.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "format/FieldSplitter.h"
#include "format/InputFormats.h"
#include "format/LenientNumbers.h"
#include "format/LineReader.h"
#include "scene/Console.h"

bool readMapFile(const char* path, const char* kind, float centreX, float centreY,
                 const std::function<void(const MapFileLine&)>& onLine) {
    const std::string named = std::string(kind) + " file named \"" + path + "\"";
    printLine((std::string("Trying to open ") + kind + " file: " + path).c_str());
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        printLine(("Could not open the " + named).c_str());
        return false;
    }
    LineReader reader(file);
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            if (reader.lineTooLong()) continue;
            if (!hasComma(line)) {
                onLine({false, line, {}});
                continue;
            }
            char* fields[landscapeFieldCount];
            if (splitFields(line, fields, landscapeFieldCount) < landscapeFieldCount) continue;
            const float latitude = static_cast<float>(lenientAtof(fields[landscapeLatitude]));
            const float longitude = static_cast<float>(lenientAtof(fields[landscapeLongitude]));
            // As the landscape's: a point that is not a finite number cannot be drawn.
            if (!std::isfinite(latitude) || !std::isfinite(longitude)) continue;
            onLine({true, line, {longitude - centreX, latitude - centreY, 0}});
        }
    }
    const bool whole = !reader.readFailed() && !reader.outOfMemory();
    std::fclose(file);
    if (!whole) printLine(("Could not read the whole " + named).c_str());
    return whole;
}
