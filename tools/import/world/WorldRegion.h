// The world's coasts, borders and cities installed with the tools, and the viewer's
// landscape and cities files of any box cut from them, without the network.
//
// writeWorldRegion is the one entry: `tremvis-import region` calls it, and so does any
// command that writes a landscape and cities beside a catalogue (fetch --out-dir).
#pragma once

#include <cstddef>
#include <string>

#include "common/Region.h"

// The files of the world data, in the world folder: Natural Earth's land and countries at
// 1:10m (world-atlas), the U.S. states (us-atlas), both gzip-compressed as npm ships them,
// and the world city list as city,lat,lng,population.
extern const char* const worldCountriesFile;
extern const char* const worldStatesFile;
extern const char* const worldCitiesFile;

// The world folder: share/tremvis/data/world beside the program's bin folder (in the build
// tree, build/share/tremvis/data links to the source tree's data), else the one of the
// installation prefix the tools were built for. Throws ToolError (exitFileError) naming
// the folders tried when neither holds the world data.
std::string worldDataFolder();

// How a box is drawn: the bundled California box, 13 x 12 degrees, has its coast thinned to
// 0.02 degrees and 14 cities at a spacing of 180 km, which fills the main window at start-up.
// A larger box is zoomed out to fit, so both scale with the box's longer side; the count
// stays, as the window holds as many labels.
struct RegionScale {
    double thinDegrees;
    double citySpacingKm;
    size_t largestCities;
};

// The scale for a box, from its longer side in degrees (as the viewer draws degrees).
RegionScale regionScale(const Region& box);

// What writeWorldRegion wrote.
struct RegionWritten {
    std::string landscapePath;
    std::string citiesPath;
    size_t rings = 0;
    size_t lines = 0;
    size_t points = 0;
    size_t cities = 0;
    std::string platesPath;
    size_t plateLines = 0;
    size_t subductionZones = 0;
    size_t platePoints = 0;
    std::string landPath;
    size_t landRings = 0;
    RegionScale scale{};
};

// Writes outDir/landscape.txt (the coasts and the country and state borders in the box,
// thinned by regionScale), outDir/cities.txt (its largest cities first, the rest spread by
// their labels at regionScale's spacing: CitySpread::labels) and
// outDir/plates.txt (the plate boundaries in the box, thinned alike; WorldPlates.h) and
// outDir/land.txt (the land as closed polygons cut to the box, the box's edges among their
// edges, for the viewer's fill; PolygonClip.h) from the world data in worldFolder, longitudes in the box's range, so that a box across the date
// line (170,-25,190,-10) is continuous and the viewer centres it. A box of open sea gets
// files with their header alone, which the viewer loads. outDir is made when missing (its
// parent must exist). The files are written through AtomicFile and named together at the
// end, so after an error none has changed. Throws ToolError.
RegionWritten writeWorldRegion(const Region& box, const std::string& outDir,
                               const std::string& worldFolder = worldDataFolder());

// Whether the viewer's start-up view holds the box whole: its longer side is no longer
// than the bundled box's 13 degrees, which that view frames.
bool startUpViewHolds(const Region& box);

// The line that tells how to see a box larger than the start-up view whole, after
// "tremvis-import: ": "to see the box whole: tremvis DIR/landscape.txt QUAKES
// DIR/cities.txt --plates DIR/plates.txt --fit", quakes naming the catalogue (paths
// quoted for a shell where they need it); empty when startUpViewHolds(box).
std::string wholeBoxCommand(const Region& box, const RegionWritten& written, const std::string& quakes);

// "wrote 69 rings and 10 lines of 5887 points to DIR/landscape.txt, 14 cities to
// DIR/cities.txt, 9 plate boundaries of 203 points (4 subduction zones) to
// DIR/plates.txt and 31 land polygons to DIR/land.txt (coast thinned to 0.028 degrees, cities spread at 249 km)": the summary line
// after "tremvis-import: ".
std::string describeRegionWritten(const RegionWritten& written);
