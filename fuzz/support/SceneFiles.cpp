// Memory-backed scene files and the start-up run the three loader fuzz targets share.
#include "support/SceneFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SharedState.h"
#include "Controls.h"
#include "Startup.h"
#include "scene/TimeWindowOps.h"
#include "scene/SceneStore.h"

namespace {

// Indexed like the SceneFile values, as are validContent, descriptors and paths; a change to the
// enum's order must be made in all of them.
const char* const fileNames[3] = {"landscape", "quakes", "cities"};

// A small valid scene: a ring, three dated quakes, one city.
const char* const validContent[3] = {
    "lat,lon\n-4,-4\n-4,4\n4,4\n4,-4\n",
    "year,month,day,time,lat,lon,mag,depth\n"
    "2000,1,1,120000.00,2,-2,8,10\n"
    "2000,1,2,120000.00,-2,2,3,30\n"
    "2000,3,3,120000.00,2,-2,5,10\n",
    "lat,lon,name\n0,0,Middle\n",
};

void writeAll(int descriptor, const void* data, size_t size) {
    // Emptying the file first keeps the tail of a longer earlier input from surviving: 30 bytes
    // written over 50 would otherwise leave 20 old ones behind.
    if (ftruncate(descriptor, 0) != 0) std::abort();
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        // Each write names its own offset, so a partial write simply continues at done. A result
        // of 0 aborts too, because the loop would otherwise never advance.
        ssize_t written = pwrite(descriptor, bytes + done, size - done, static_cast<off_t>(done));
        if (written <= 0) std::abort();
        done += static_cast<size_t>(written);
    }
}

// A broken check is a finding: abort, so libFuzzer saves the input.
void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken check: %s\n", what);
    std::abort();
}

// What the loader hands on must be what its readers accept: finite positions,
// positive finite magnitudes, months of the calendar, terminated names, ring
// flags of 0 or 1, and a time window inside the catalogue.
void checkLoadedScene() {
    for (int i = 0; i < sceneArrays.coastPointCount; ++i) {
        const MapPoint& point = sceneArrays.coastPoints[i];
        check(std::isfinite(point.x) && std::isfinite(point.y), "coast point finite");
        check(point.endsRing <= 1, "endsRing is 0 or 1");
    }
    // An empty coast is allowed, and without this guard the index below would be -1.
    if (sceneArrays.coastPointCount > 0) {
        check(sceneArrays.coastPoints[sceneArrays.coastPointCount - 1].endsRing == 1, "last coast point ends a ring");
    }
    for (int i = 0; i < sceneArrays.quakeCount; ++i) {
        const QuakeRecord& quake = sceneArrays.quakes[i];
        check(std::isfinite(quake.position.x) && std::isfinite(quake.position.y), "quake position finite");
        check(std::isfinite(quake.position.depth), "quake depth finite");
        // A NaN fails the first test and an infinity does too, so the comparison with 0 only has
        // to sort out zero and negative values.
        check(std::isfinite(quake.magnitude) && quake.magnitude > 0.0f, "magnitude finite and above 0");
        check(quake.date.month >= 1 && quake.date.month <= 12, "month 1 to 12");
        // The temporary CalendarDate lives until the end of the whole expression, so text() may
        // point into it while strlen reads.
        check(std::strlen(CalendarDate(quake.date).text()) <= 10, "date text at most 10 characters");
        // Both limits are the widest that print in two characters: -9 and 99 fit, -10 and 100
        // would need three.
        check(quake.time.hour >= -9 && quake.time.hour <= 99, "hour of two characters");
    }
    for (int i = 0; i < sceneArrays.cityCount; ++i) {
        const CityRecord& city = sceneArrays.cities[i];
        check(std::isfinite(city.position.x) && std::isfinite(city.position.y), "city position finite");
        // strnlen stops at the end of the array, so a name without a terminator is measured
        // without reading beyond it.
        check(strnlen(city.name, sizeof city.name) <= static_cast<size_t>(cityNameLength), "city name terminated");
    }
    check(dateStepDays >= 1, "dateStepDays at least 1");
    // endIndex is one past the last quake, so an empty catalogue gives 0 and 0. This holds only
    // before playback has moved the window.
    check(timeWindow.firstIndex == 0 && timeWindow.endIndex == sceneArrays.quakeCount, "whole-catalogue window");
}

void checkWindowInside() {
    check(timeWindow.firstIndex >= 0 && timeWindow.firstIndex <= sceneArrays.quakeCount, "firstIndex in range");
    // The count itself is a valid value here, as the end is exclusive.
    check(timeWindow.endIndex >= 0 && timeWindow.endIndex <= sceneArrays.quakeCount, "endIndex in range");
    check(std::strlen(timeWindow.windowStart.text()) <= 10 && std::strlen(timeWindow.windowEnd.text()) <= 10,
          "window date texts at most 10 characters");
}

// A few of the operations a user reaches with keys, on whatever was loaded; the
// number of steps is bounded so a run stays short.
void exercisePlayback() {
    constexpr int steps = 40;
    play();
    // Stops early once stepForward leaves the Playing state, else after 40 steps; the 10 steps
    // back then start from wherever playback ended.
    for (int i = 0; i < steps && timeWindow.playState == PlayState::Playing; ++i) {
        stepForward();
        checkWindowInside();
    }
    for (int i = 0; i < steps / 4; ++i) {
        stepBack();
        checkWindowInside();
    }
    pauseForStep();
    stepForward();
    checkWindowInside();
    resetWindow();
    checkWindowInside();
}

}  // namespace

SceneFiles::SceneFiles() {
    for (int i = 0; i < 3; ++i) {
        descriptors[i] = memfd_create(fileNames[i], 0);
        if (descriptors[i] < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        // The path resolves only while the descriptor is open, so the descriptors are kept.
        // Opening it gives the loader a stream with its own position, starting at the first byte.
        paths[i] = "/proc/self/fd/" + std::to_string(descriptors[i]);
        writeAll(descriptors[i], validContent[i], std::strlen(validContent[i]));
    }
}

void SceneFiles::write(SceneFile file, const uint8_t* data, size_t size) {
    writeAll(descriptors[static_cast<int>(file)], data, size);
}

const char* SceneFiles::path(SceneFile file) const { return paths[static_cast<int>(file)].c_str(); }

void silenceConsole() {
    int devNull = open("/dev/null", O_WRONLY);
    // Only standard output is redirected; standard error stays open for the reports of broken
    // checks.
    if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0) std::abort();
    close(devNull);
}

void runStartUp(const SceneFiles& files) {
    // The scene arrays and the time window are shared by all runs in the process, so they are
    // reset before each one to keep a result from depending on the previous input.
    resetSharedState();
    char program[] = "tremvis";
    std::string landscape = files.path(SceneFile::landscape);
    std::string quakes = files.path(SceneFile::quakes);
    std::string cities = files.path(SceneFile::cities);
    // argv wants writable characters, hence the local copies instead of the const paths. The count
    // of 4 leaves out the closing null pointer.
    char* argv[] = {program, landscape.data(), quakes.data(), cities.data(), nullptr};
    SceneStore store;
    // A refused start-up is an accepted outcome and ends the run quietly. Otherwise the order
    // matters: the scene check expects the untouched whole-catalogue window, playback then moves
    // it, and shutDown comes after the last use of the shared records.
    if (startUp(4, argv, store)) {
        checkLoadedScene();
        exercisePlayback();
        shutDown();
    }
}
