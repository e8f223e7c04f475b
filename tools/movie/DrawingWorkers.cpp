// The workers and the run talk through two pipes each: the worker reports every
// frame (or its one failure) on one, and takes a token for every slot it may fill
// from the other, so it draws at most slotsPerWorker frames ahead of the encoder.
#include "movie/DrawingWorkers.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "common/StopSignals.h"
#include "common/ToolError.h"
#include "movie/OffscreenContext.h"
#include "draw/RasterDrawing.h"

namespace {

constexpr int slotsPerWorker = 3;
constexpr int mostWorkers = 6;
constexpr size_t mostSlotBytes = size_t{512} << 20;

// What a worker sends for each frame, or once when it fails.
struct Report {
    char kind;  // 'F' a frame is in its slot, 'E' failure: status and message follow
    int status;
    double drawingSeconds;
    double readingSeconds;
    char message[200];
};

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = write(fd, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// False at the end of the stream or on an error.
bool readAll(int fd, void* data, size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t done = read(fd, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

[[noreturn]] void cannotStart(const char* what) {
    throw ToolError(exitFileError, std::string("cannot start the drawing processes: ") + what + ": " +
                                          std::strerror(errno));
}

}  // namespace

int DrawingWorkers::suitableCount(size_t frameBytes) {
    // The processors this run may use (taskset narrows them), not the machine's.
    const int cores = usableProcessorCount();
    // The encoder and llvmpipe's own threads need cores too: a worker for every
    // three, but two wherever there are two cores, so that a frame is drawn while
    // the one before is read back and encoded.
    int wanted = std::clamp(cores / 3, std::min(cores, 2), mostWorkers);
    const size_t fitting = mostSlotBytes / (frameBytes * slotsPerWorker);
    return std::max(1, std::min(wanted, static_cast<int>(std::min<size_t>(fitting, mostWorkers))));
}

DrawingWorkers::DrawingWorkers(int count, OutputKind kind, MovieLayout layout, PictureSize mainSize, const MovieWalk& walk,
                               int64_t total, const SceneArrays& scene, const View& view,
                               const TimeWindow& firstWindow, const MovieLooks& looks)
    : scene(scene), view(view), firstWindow(firstWindow), count(count), kind(kind) {
    const PictureSize size = movieFrameSize(layout, mainSize, looks);
    frameBytes = FramePreparer(kind, size.width, size.height).preparedBytes();
    mappedBytes = frameBytes * slotsPerWorker * static_cast<size_t>(count);
    void* mapped = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) cannotStart("shared memory");
    slots = static_cast<uint8_t*>(mapped);
    try {
        startWorkers(layout, mainSize, walk, total, looks);
    } catch (...) {
        stopWorkers();
        throw;
    }
}

void DrawingWorkers::startWorkers(MovieLayout layout, PictureSize mainSize, const MovieWalk& walk, int64_t total,
                                  const MovieLooks& looks) {
    for (int w = 0; w < count; ++w) {
        int ready[2], free[2];
        if (pipe(ready) != 0) cannotStart("pipe");
        if (pipe(free) != 0) {
            close(ready[0]);
            close(ready[1]);
            cannotStart("pipe");
        }
        const pid_t pid = fork();
        if (pid < 0) {
            for (int fd : {ready[0], ready[1], free[0], free[1]}) close(fd);
            cannotStart("fork");
        }
        if (pid == 0) {
            close(ready[0]);
            close(free[1]);
            for (const Worker& earlier : workers) {
                close(earlier.readyFd);
                close(earlier.freeFd);
            }
            runWorker(w, ready[1], free[0], layout, mainSize, walk, total, looks);
        }
        close(ready[1]);
        close(free[0]);
        workers.push_back(Worker{pid, ready[0], free[1]});
        const char tokens[slotsPerWorker] = {};
        writeAll(free[1], tokens, sizeof tokens);
    }
}

DrawingWorkers::~DrawingWorkers() {
    stopWorkers();
}

void DrawingWorkers::stopWorkers() {
    for (const Worker& worker : workers) {
        close(worker.readyFd);
        close(worker.freeFd);
        kill(worker.pid, SIGKILL);
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    workers.clear();
    if (slots != nullptr) munmap(slots, mappedBytes);
    slots = nullptr;
}

uint8_t* DrawingWorkers::slot(int worker, int64_t frame) const {
    const size_t index = static_cast<size_t>(worker) * slotsPerWorker + static_cast<size_t>((frame / count) % slotsPerWorker);
    return slots + index * frameBytes;
}

void DrawingWorkers::runWorker(int index, int readyFd, int freeFd, MovieLayout layout, PictureSize mainSize,
                               const MovieWalk& walk, int64_t total, const MovieLooks& looks) {
    // The run alone answers Ctrl-C; a worker ends with it whatever happens to it.
    ignoreStopSignals();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) _exit(1);
    Report report{};
    try {
        // llvmpipe starts a drawing thread per processor in every worker; the
        // workers share the processors instead, unless LP_NUM_THREADS says otherwise.
        // The worker's cross rasteriser takes the same share: it draws while
        // llvmpipe's threads wait for its picture, never at the same time.
        const int share = std::max(1, usableProcessorCount() / count);
        if (std::getenv("LP_NUM_THREADS") == nullptr) setenv("LP_NUM_THREADS", std::to_string(share).c_str(), 1);
        const PictureSize size = movieFrameSize(layout, mainSize, looks);
        OffscreenContext context(size.width, size.height);
        // One worker speaks for all of them: they draw alike.
        DrawingChoice choice;
        std::string unknown;
        const bool understood = drawingChoiceOf(std::getenv(drawingVariable), choice, unknown);
        if (index != 0) choice.report = false;
        CrossRasterizer rasterizer(share, fewestRasterizedCrosses, choice);
        if (index == 0) {
            const auto toStandardError = [](const std::string& line) {
                std::fprintf(stderr, "tremvis-movie: %s\n", line.c_str());
            };
            if (!understood) toStandardError(unknown);
            rasterizer.reportTo(toStandardError);
        }
        const FramePreparer preparer(kind, size.width, size.height);
        std::vector<uint8_t> picture(static_cast<size_t>(size.width) * size.height * 4);
        std::optional<FrameOverlay> overlay;
        // The overlay lies over the map alone, the rows above the timeline's strip.
        const int mapHeight = layoutSize(layout, mainSize).height;
        const PictureSize room = overlayRoom(layout, mainSize);
        if (overlayShowsAnything(looks.overlay)) overlay.emplace(looks.overlay, room.width, room.height);
        // The map's texts are in the overlay's fonts, opened once a worker.
        std::optional<OverlayFont> mapRegular, mapBold;
        if (mapLooksOverlay(looks.map)) {
            mapRegular.emplace(overlayFontPath);
            mapBold.emplace(overlayBoldFontPath);
            for (const OverlayFont* font : {&*mapRegular, &*mapBold})
                if (!font->opened()) throw ToolError(exitFileError, font->why());
        }
        using Clock = std::chrono::steady_clock;
        TimeWindow window = firstWindow;
        for (int64_t frame = 0; frame < total; ++frame) {
            if (frame % count == index) {
                char token = 0;
                if (!readAll(freeFd, &token, 1)) _exit(0);
                const Clock::time_point begun = Clock::now();
                drawMovieFrame(layout, mainSize, scene, view, window, looks, frame, total, &rasterizer);
                context.finishDrawing();
                const Clock::time_point drawn = Clock::now();
                context.readPicture(picture.data());
                if (mapRegular) {
                    MapOverlayFrame place =
                        movieMapFrame(layout, mainSize, scene, view, window, looks, frame, total);
                    if (overlay)
                        for (const PixelRect& rect : overlay->takenPlaces()) place.taken.push_back(rect);
                    drawMapOverlay({size.width, size.height, picture.data()}, looks.map, place, *mapRegular,
                                   *mapBold);
                }
                if (overlay) overlay->draw({size.width, mapHeight, picture.data()}, window.windowEnd);
                preparer.prepare(picture.data(), slot(index, frame));
                report.kind = 'F';
                report.drawingSeconds = std::chrono::duration<double>(drawn - begun).count();
                report.readingSeconds = std::chrono::duration<double>(Clock::now() - drawn).count();
                if (!writeAll(readyFd, &report, sizeof report)) _exit(0);
            }
            nextMovieWindow(window, scene.quakes, scene.quakeCount, walk);
        }
        _exit(0);
    } catch (const ToolError& error) {
        report.kind = 'E';
        report.status = error.status();
        std::snprintf(report.message, sizeof report.message, "%s", error.what());
    } catch (const std::exception& error) {
        report.kind = 'E';
        report.status = exitFileError;
        std::snprintf(report.message, sizeof report.message, "drawing failed: %s", error.what());
    }
    writeAll(readyFd, &report, sizeof report);
    _exit(report.status);
}

const uint8_t* DrawingWorkers::nextFrame() {
    const int w = static_cast<int>(next % count);
    Report report{};
    if (!readAll(workers[static_cast<size_t>(w)].readyFd, &report, sizeof report))
        throw ToolError(exitFileError, "a drawing process ended before its frames were drawn");
    if (report.kind != 'F') throw ToolError(report.status, report.message);
    drawing += report.drawingSeconds;
    reading += report.readingSeconds;
    return slot(w, next);
}

void DrawingWorkers::release() {
    const int w = static_cast<int>(next % count);
    const char token = 0;
    writeAll(workers[static_cast<size_t>(w)].freeFd, &token, 1);
    ++next;
}
