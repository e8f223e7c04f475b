// The scene store: reads the three input files into growable arrays and centres the scene.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scene/SceneRecords.h"
#include "scene/RecordArray.h"
#include "scene/SkippedLines.h"

class SceneStore {
public:
    // Three empty arrays; each takes room for 10 records with its first record and
    // doubles whenever it fills.
    SceneStore();
    SceneStore(const SceneStore&) = delete;
    SceneStore& operator=(const SceneStore&) = delete;

    // Prints the "Trying to open" lines on console, opens all three files and, when
    // all open, reads them and centres the scene. False when a file cannot be opened or
    // read whole (each reported on console) or memory runs out; then only the
    // destructor may follow.
    bool load(const char* landscapePath, const char* quakePath, const char* cityPath, std::FILE* console = stdout);

    // Moves every x and y by minus the centre's; depthSpan becomes 2 * centre.depth.
    void recenter(const SpacePoint& centre);
    // The x and y the last recenter took away (0 before any).
    float centreX() const { return centreXValue; }
    float centreY() const { return centreYValue; }

    // Newly allocated copies (new[]; the caller delete[]s them), exactly count long;
    // nullptr when the count is 0 or memory runs out.
    MapPoint* copyCoastPoints() const;
    QuakeRecord* copyQuakes() const;
    CityRecord* copyCities() const;

    // The loaded arrays themselves, not copies: valid while the store lives and loads
    // nothing else; nullptr when empty.
    MapPoint* coastPointRecords() { return coastPoints.begin(); }
    QuakeRecord* quakeRecords() { return quakes.begin(); }
    CityRecord* cityRecords() { return cities.begin(); }

    int coastPointCount() const { return coastPoints.size(); }
    int quakeCount() const { return quakes.size(); }
    int cityCount() const { return cities.size(); }
    float depthSpan() const { return depthSpanValue; }

    // Lines of the last load that no reader could use, per file (the header being line 1).
    // A line longer than LineReader::longestLine is one of them.
    SkippedLines skippedLandscapeLines() const { return skippedLandscape; }
    SkippedLines skippedQuakeLines() const { return skippedQuakes; }
    SkippedLines skippedCityLines() const { return skippedCities; }

private:
    friend class SceneFileReaders;

    RecordArray<MapPoint> coastPoints;
    RecordArray<QuakeRecord> quakes;
    RecordArray<CityRecord> cities;
    float depthSpanValue = 0.0f;
    float centreXValue = 0.0f;
    float centreYValue = 0.0f;

    SkippedLines skippedLandscape;
    SkippedLines skippedQuakes;
    SkippedLines skippedCities;
};
