// The loader: the three file readers, the growth of the arrays, the extents and the centring.
#include "scene/SceneStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "scene/Console.h"
#include "format/FieldSplitter.h"
#include "format/LineReader.h"
#include "format/LenientNumbers.h"

namespace {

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
    // The middle of the range; an axis without any value centres at 0.
    float centre() const { return seen ? static_cast<float>((maximum + minimum) / 2.0) : 0.0f; }
};

struct SceneExtents {
    AxisExtent x;
    AxisExtent y;
    AxisExtent depth;
};

// Counts the lines a reader could not use and remembers the first.
void noteSkipped(SceneStore::SkippedLines& skipped, int64_t lineNumber) {
    if (skipped.count++ == 0) skipped.firstLine = lineNumber;
}

void reportSkipped(const SceneStore::SkippedLines& skipped, const char* fileKind) {
    if (skipped.count == 0) return;
    char message[160];
    std::snprintf(message, sizeof message, "Skipped %" PRId64 " line%s of the %s (first: line %" PRId64 ")",
                  skipped.count, skipped.count == 1 ? "" : "s", fileKind, skipped.firstLine);
    printLine(message);
}

void reportOutOfMemory(const char* fileKind) {
    std::string message = std::string("Out of memory while reading the ") + fileKind;
    printLine(message.c_str());
}

// A directory or a device is no file of records: a device such as /dev/zero
// never ends, and one such as a serial line may wait or act on being opened.
bool isDirectoryOrDevice(const struct stat& status) {
    return S_ISDIR(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
}

// Opens a path for reading; a directory, a device, or a file whose first read
// fails (an I/O error, a file that refuses reads) counts as a file that cannot
// be read, so that it is reported rather than read as an empty or endless file.
// A device is refused before it is opened; a FIFO is opened, and read, as a file.
std::FILE* openForReading(const char* path) {
    struct stat status;
    if (stat(path, &status) == 0 && isDirectoryOrDevice(status)) return nullptr;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return nullptr;
    if (fstat(fileno(file), &status) != 0 || isDirectoryOrDevice(status)) {
        std::fclose(file);
        return nullptr;
    }
    int first = std::fgetc(file);
    if (first == EOF && std::ferror(file)) {
        std::fclose(file);
        return nullptr;
    }
    if (first != EOF) std::ungetc(first, file);
    return file;
}

void reportOpenFailure(const char* messageStart, const char* path) {
    std::string message = std::string(messageStart) + "\"" + path + "\"";
    printLine(message.c_str());
    printLine("");
}

bool allFinite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

float fieldAsFloat(const char* field) { return static_cast<float>(lenientAtof(field)); }

// How a reader ended: the whole file read, or stopped by memory or a read error.
enum class ReadOutcome { complete, outOfMemory, readError };

// How a reader ends once its lines are done; the finished array is cut to its records.
template <typename Record>
ReadOutcome finish(const LineReader& reader, RecordArray<Record>& records) {
    records.trim();
    if (reader.outOfMemory()) return ReadOutcome::outOfMemory;
    if (reader.readFailed()) return ReadOutcome::readError;
    return ReadOutcome::complete;
}

// Reports a reader that did not finish; true when it read its file whole.
bool reportOutcome(ReadOutcome outcome, const char* fileKind, const char* path) {
    switch (outcome) {
    case ReadOutcome::complete:
        return true;
    case ReadOutcome::outOfMemory:
        reportOutOfMemory(fileKind);
        return false;
    case ReadOutcome::readError:
        // Part of the file would be shown as if it were all of it; say so and stop instead.
        printLine((std::string("Could not read the whole ") + fileKind + " named \"" + path + "\"").c_str());
        printLine("");
        return false;
    }
    return false;
}

}  // namespace

// The three readers; a friend of the store so they fill its arrays directly.
class SceneFileReaders {
public:
    static ReadOutcome readLandscape(SceneStore& store, std::FILE* file, SceneExtents& extents);
    static ReadOutcome readQuakes(SceneStore& store, std::FILE* file, SceneExtents& extents);
    static ReadOutcome readCities(SceneStore& store, std::FILE* file);
    // Reads the three open files in order, reporting skipped lines after each, then centres the scene.
    static bool readAll(SceneStore& store, std::FILE* const files[3], const char* const paths[3]);
};

bool SceneFileReaders::readAll(SceneStore& store, std::FILE* const files[3], const char* const paths[3]) {
    SceneExtents extents;
    if (!reportOutcome(readLandscape(store, files[0], extents), "landscape file", paths[0])) return false;
    reportSkipped(store.skippedLandscape, "landscape file");
    if (!reportOutcome(readQuakes(store, files[1], extents), "earthquake file", paths[1])) return false;
    reportSkipped(store.skippedQuakes, "earthquake file");
    if (!reportOutcome(readCities(store, files[2]), "cities file", paths[2])) return false;
    reportSkipped(store.skippedCities, "cities file");
    store.recenter(SpacePoint{extents.x.centre(), extents.y.centre(), extents.depth.centre()});
    return true;
}

ReadOutcome SceneFileReaders::readLandscape(SceneStore& store, std::FILE* file, SceneExtents& extents) {
    LineReader reader(file);
    RecordArray<MapPoint>& points = store.coastPoints;
    int64_t lineNumber = 1;
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            ++lineNumber;
            if (reader.lineTooLong()) {
                noteSkipped(store.skippedLandscape, lineNumber);
                continue;
            }
            if (!hasComma(line)) {
                if (!points.empty()) points.back().endsRing = 1;
                continue;
            }
            char* fields[landscapeFieldCount];
            if (splitFields(line, fields, landscapeFieldCount) < landscapeFieldCount) {
                noteSkipped(store.skippedLandscape, lineNumber);
                continue;
            }
            float y = fieldAsFloat(fields[landscapeLatitude]);
            float x = fieldAsFloat(fields[landscapeLongitude]);
            if (!allFinite(x, y)) {
                noteSkipped(store.skippedLandscape, lineNumber);
                continue;
            }
            extents.y.include(y);
            extents.x.include(x);
            MapPoint* point = points.append();
            if (point == nullptr) return ReadOutcome::outOfMemory;
            *point = MapPoint{x, y, 0};
        }
    }
    if (!points.empty()) points.back().endsRing = 1;
    return finish(reader, points);
}

ReadOutcome SceneFileReaders::readQuakes(SceneStore& store, std::FILE* file, SceneExtents& extents) {
    LineReader reader(file);
    RecordArray<QuakeRecord>& quakes = store.quakes;
    int64_t lineNumber = 1;
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            ++lineNumber;
            if (reader.lineTooLong()) {
                noteSkipped(store.skippedQuakes, lineNumber);
                continue;
            }
            if (!hasComma(line)) continue;
            char* fields[quakeFieldCount];
            if (splitFields(line, fields, quakeFieldCount) < quakeFieldCount) {
                noteSkipped(store.skippedQuakes, lineNumber);
                continue;
            }
            int32_t month = lenientAtoi(fields[quakeMonth]);
            if (month < 1 || month > 12) {
                noteSkipped(store.skippedQuakes, lineNumber);
                continue;
            }
            float y = fieldAsFloat(fields[quakeLatitude]);
            float x = fieldAsFloat(fields[quakeLongitude]);
            float magnitude = fieldAsFloat(fields[quakeMagnitude]);
            float depth = fieldAsFloat(fields[quakeDepth]);
            if (!allFinite(x, y) || !allFinite(magnitude, depth)) {
                noteSkipped(store.skippedQuakes, lineNumber);
                continue;
            }
            if (!(magnitude > 0.0f)) continue;

            QuakeRecord* stored = quakes.append();
            if (stored == nullptr) return ReadOutcome::outOfMemory;
            QuakeRecord& quake = *stored;
            quake.date.setDay(lenientAtoi(fields[quakeYear]), month, lenientAtoi(fields[quakeDay]));
            // The time is read by position: HH MM SS . hh; a short field reads as absent digits.
            const char* time = fields[quakeTime];
            size_t timeLength = std::strlen(time);
            auto piece = [&](size_t from) { return from < timeLength ? lenientAtoiPiece(time + from, 2) : 0; };
            quake.time = ClockTime{piece(0), piece(2), piece(4), piece(7)};
            quake.position = SpacePoint{x, y, depth};
            quake.magnitude = magnitude;
            quake.shade = static_cast<float>((8.0 - magnitude) / 5.0);
            extents.y.include(y);
            extents.x.include(x);
            extents.depth.include(depth);
        }
    }
    return finish(reader, quakes);
}

ReadOutcome SceneFileReaders::readCities(SceneStore& store, std::FILE* file) {
    LineReader reader(file);
    RecordArray<CityRecord>& cities = store.cities;
    int64_t lineNumber = 1;
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            ++lineNumber;
            if (reader.lineTooLong()) {
                noteSkipped(store.skippedCities, lineNumber);
                continue;
            }
            if (line[0] == '\0') continue;
            char* fields[cityFieldCount];
            int found = splitFields(line, fields, cityFieldCount);
            if (found < 2) {
                noteSkipped(store.skippedCities, lineNumber);
                continue;
            }
            float y = fieldAsFloat(fields[cityLatitude]);
            float x = fieldAsFloat(fields[cityLongitude]);
            if (!allFinite(x, y)) {
                noteSkipped(store.skippedCities, lineNumber);
                continue;
            }
            CityRecord* stored = cities.append();
            if (stored == nullptr) return ReadOutcome::outOfMemory;
            CityRecord& city = *stored;
            city.position = MapPoint{x, y, 0};
            const char* name = found == cityFieldCount ? fields[cityName] : "";
            size_t nameLength = strnlen(name, cityNameLength);
            std::memcpy(city.name, name, nameLength);
            city.name[nameLength] = '\0';
        }
    }
    return finish(reader, cities);
}

SceneStore::SceneStore() = default;

bool SceneStore::load(const char* landscapePath, const char* quakePath, const char* cityPath) {
    printLine((std::string("Trying to open landscape file: ") + landscapePath).c_str());
    printLine((std::string("Trying to open earthquake file: ") + quakePath).c_str());
    printLine((std::string("Trying to open cities file: ") + cityPath).c_str());
    printLine("");

    std::FILE* landscapeFile = openForReading(landscapePath);
    if (landscapeFile == nullptr) reportOpenFailure("Could not open the landscape file named ", landscapePath);
    std::FILE* quakeFile = openForReading(quakePath);
    if (quakeFile == nullptr) reportOpenFailure("Could not open the earthquake data file named ", quakePath);
    std::FILE* cityFile = openForReading(cityPath);
    if (cityFile == nullptr) reportOpenFailure("Could not open the cities file named ", cityPath);

    bool allOpen = landscapeFile != nullptr && quakeFile != nullptr && cityFile != nullptr;
    std::FILE* const files[3] = {landscapeFile, quakeFile, cityFile};
    const char* const paths[3] = {landscapePath, quakePath, cityPath};
    bool loaded = allOpen && SceneFileReaders::readAll(*this, files, paths);

    if (landscapeFile != nullptr) std::fclose(landscapeFile);
    if (quakeFile != nullptr) std::fclose(quakeFile);
    if (cityFile != nullptr) std::fclose(cityFile);
    return loaded;
}

void SceneStore::recenter(const SpacePoint& centre) {
    for (MapPoint& point : coastPoints) {
        point.x -= centre.x;
        point.y -= centre.y;
    }
    for (QuakeRecord& quake : quakes) {
        quake.position.x -= centre.x;
        quake.position.y -= centre.y;
    }
    for (CityRecord& city : cities) {
        city.position.x -= centre.x;
        city.position.y -= centre.y;
    }
    depthSpanValue = 2.0f * centre.depth;
}

MapPoint* SceneStore::copyCoastPoints() const { return coastPoints.copy(); }

QuakeRecord* SceneStore::copyQuakes() const { return quakes.copy(); }

CityRecord* SceneStore::copyCities() const { return cities.copy(); }
