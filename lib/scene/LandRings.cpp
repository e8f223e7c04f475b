// The land file read line by line, as the landscape file is.
#include "scene/LandRings.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "format/FieldSplitter.h"
#include "format/InputFormats.h"
#include "format/LenientNumbers.h"
#include "format/LineReader.h"
#include "scene/Console.h"

bool loadLandRings(const char* path, float centreX, float centreY, std::vector<MapPoint>& points) {
    printLine((std::string("Trying to open land file: ") + path).c_str());
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        printLine((std::string("Could not open the land file named \"") + path + "\"").c_str());
        return false;
    }
    std::vector<MapPoint> read;
    LineReader reader(file);
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            if (reader.lineTooLong()) continue;
            if (!hasComma(line)) {
                if (!read.empty()) read.back().endsRing = 1;
                continue;
            }
            char* fields[landscapeFieldCount];
            if (splitFields(line, fields, landscapeFieldCount) < landscapeFieldCount) continue;
            const float latitude = static_cast<float>(lenientAtof(fields[landscapeLatitude]));
            const float longitude = static_cast<float>(lenientAtof(fields[landscapeLongitude]));
            if (!std::isfinite(latitude) || !std::isfinite(longitude)) continue;
            read.push_back({longitude - centreX, latitude - centreY, 0});
        }
    }
    if (!read.empty()) read.back().endsRing = 1;
    const bool whole = !reader.readFailed() && !reader.outOfMemory();
    std::fclose(file);
    if (!whole) {
        printLine((std::string("Could not read the whole land file named \"") + path + "\"").c_str());
        return false;
    }
    points = std::move(read);
    return true;
}
