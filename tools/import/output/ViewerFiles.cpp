// Output formatting; coordinates with 4 decimals (about 10 m), magnitude and depth with 2.
#include "import/output/ViewerFiles.h"

#include <cmath>

#include "common/QuakeLine.h"
#include "import/output/Latin1Names.h"
#include "import/geometry/RingGeometry.h"

double writtenMagnitude(double magnitude) { return std::round(magnitude * 100.0) / 100.0; }

int formatImportedQuake(const ImportedQuake& quake, char line[quakeLineCapacity]) {
    return formatQuakeLine(quake.hundredths, quake.latitude, quake.longitude, writtenMagnitude(quake.magnitude), 2,
                           quake.depthKm, line);
}

void writeQuakeFile(std::FILE* out, const std::vector<ImportedQuake>& quakes) {
    std::fprintf(out, "%s\n", quakeFileHeader);
    writeQuakeLines(out, quakes);
}

void writeQuakeLines(std::FILE* out, const std::vector<ImportedQuake>& quakes) {
    // Lines gather in a block written whole: the stream's own few kilobytes would cost a
    // system call every eighty lines.
    std::vector<char> block(size_t{1} << 18);
    size_t filled = 0;
    for (const ImportedQuake& quake : quakes) {
        if (block.size() - filled < quakeLineCapacity) {
            std::fwrite(block.data(), 1, filled, out);
            filled = 0;
        }
        filled += static_cast<size_t>(formatImportedQuake(quake, block.data() + filled));
    }
    std::fwrite(block.data(), 1, filled, out);
}

void writeLandscapeFile(std::FILE* out, const GeoOutlines& outlines) {
    writeLandscapeHeader(out);
    for (const GeoRing& ring : outlines.rings) writeLandscapeRing(out, ring);
    for (const GeoLine& line : outlines.lines) writeLandscapeLine(out, line);
}

void writeLandscapeHeader(std::FILE* out) { std::fprintf(out, "%s\n", landscapeFileHeader); }

void writeLandscapeRing(std::FILE* out, const GeoRing& ring) {
    for (const GeoPoint& point : ring) std::fprintf(out, "%.4f,%.4f\n", point.latitude, point.longitude);
    std::fputc('\n', out);
}

void writeLandscapeLine(std::FILE* out, const GeoLine& line) { writeLandscapeRing(out, retracedLoop(line)); }

void writeCityFile(std::FILE* out, const std::vector<ImportedCity>& cities) {
    std::fprintf(out, "%s\n", cityFileHeader);
    for (const ImportedCity& city : cities) std::fprintf(out, "%.4f,%.4f,%s\n", city.latitude, city.longitude, city.name.c_str());
}

std::string viewerCityName(const std::string& name) {
    std::string clean;
    clean.reserve(name.size());
    for (char c : name) {
        if (c == ',') clean += ';';
        else if (c == '\n' || c == '\r' || c == '\t' || c == '\0') clean += ' ';
        else clean += c;
    }
    return latin1FromUtf8(clean, static_cast<size_t>(cityNameLength));
}
