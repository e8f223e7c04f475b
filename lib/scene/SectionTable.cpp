// The section table's lines, built from the earthquake file's own line so that the
// date, time, coordinates, depth and magnitude read exactly as the quakes file has them.
#include "scene/SectionTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "format/QuakeLine.h"

namespace {

// The fields of the earthquake line formatQuakeLine writes, cut at its commas.
struct QuakeLineFields {
    std::string field[quakeFieldCount];
};

QuakeLineFields quakeLineFields(const SceneArrays& scene, const QuakeRecord& quake) {
    const QuakeLineTime time{quake.date.year,   quake.date.month,  quake.date.day,         quake.time.hour,
                             quake.time.minute, quake.time.second, quake.time.hundredths};
    char line[quakeLineCapacity];
    const int length = formatQuakeLine(time, latitudeOfQuake(scene, quake), longitudeOfQuake(scene, quake),
                                       quake.magnitude, 2, quake.position.depth, line);
    QuakeLineFields fields;
    int at = 0;
    for (int i = 0; i < length && line[i] != '\n'; ++i) {
        if (line[i] == ',') {
            ++at;
        } else if (at < quakeFieldCount) {
            fields.field[at] += line[i];
        }
    }
    return fields;
}

}  // namespace

std::string sectionTableText(const SceneArrays& scene, const SectionLine& line, const SectionQuakes& quakes,
                             const TimeWindow& window, float minMagnitude) {
    std::string text = std::string(sectionTableHeader) + "\n";
    const SectionGeometry geometry = sectionGeometry(line);
    const SectionRange range = sectionRangeOf(quakes, window.firstIndex, window.endIndex);
    for (int k = range.first; k < range.end; ++k) {
        const int i = quakes.index[static_cast<size_t>(k)];
        if (i < 0 || i >= scene.quakeCount) continue;
        const QuakeRecord& quake = scene.quakes[i];
        // The drawing's filter: a magnitude equal to the minimum is shown.
        if (!(quake.magnitude >= minMagnitude)) continue;
        const QuakeLineFields f = quakeLineFields(scene, quake);
        const SectionPlace place = placeOnSection(geometry, latitudeOfQuake(scene, quake), longitudeOfQuake(scene, quake));
        char distances[64];
        std::snprintf(distances, sizeof distances, "%.3f,%.3f", place.alongKm, place.acrossKm);
        text += f.field[quakeYear] + "/" + f.field[quakeMonth] + "/" + f.field[quakeDay] + "," + f.field[quakeTime] +
                "," + f.field[quakeLatitude] + "," + f.field[quakeLongitude] + "," + f.field[quakeDepth] + "," +
                f.field[quakeMagnitude] + "," + distances + "\n";
    }
    return text;
}

bool writeFileWhole(const std::string& path, const std::string& text) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    bool written = true;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t wrote = write(descriptor, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        written = wrote > 0;
        if (written) done += static_cast<size_t>(wrote);
    }
    // A file made by mkstemp is private to its owner; the table is as readable as any new file.
    const mode_t mask = umask(0);
    umask(mask);
    written = written && fchmod(descriptor, 0666 & ~mask) == 0 && fsync(descriptor) == 0;
    const int failure = errno;
    written = close(descriptor) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int kept = written ? errno : failure;
    unlink(temporary.c_str());
    errno = kept;
    return false;
}
