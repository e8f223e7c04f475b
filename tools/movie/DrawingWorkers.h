// Frames drawn in parallel: worker processes forked from the loaded run, each with
// its own offscreen GL context, its own cross rasteriser and its own walk of the
// time window, draw every count-th frame into picture slots of memory shared with
// the run, which takes them in order.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "movie/FrameWriters.h"
#include "movie/MoviePlan.h"

class DrawingWorkers {
public:
    // Forks count workers (before any thread of the run exists). Worker w walks the
    // time window from firstWindow (the first frame's) and draws frames w, w + count,
    // ... of total in layout, scene seen with view under looks; signals for the run
    // are ignored in them. Each frame is handed over as a FramePreparer for kind makes it.
    DrawingWorkers(int count, OutputKind kind, MovieLayout layout, PictureSize mainSize, const MovieWalk& walk,
                   int64_t total, const SceneArrays& scene, const View& view, const TimeWindow& firstWindow,
                   const MovieLooks& looks = MovieLooks{});
    // Kills (SIGKILL, by PID) and reaps the workers still running; unmaps the slots.
    ~DrawingWorkers();
    DrawingWorkers(const DrawingWorkers&) = delete;
    DrawingWorkers& operator=(const DrawingWorkers&) = delete;

    // Waits for the next frame in order and returns it, prepared for the writer,
    // valid until release(). Throws the worker's ToolError if it failed.
    const uint8_t* nextFrame();
    // Gives the slot of the frame nextFrame returned back to its worker.
    void release();

    // Seconds the workers spent drawing and reading back, added over all of them.
    double drawingSeconds() const { return drawing; }
    double readingSeconds() const { return reading; }

    // How many workers suit a run: a few on a machine with many cores, one on a small
    // one, fewer for very large pictures.
    static int suitableCount(size_t frameBytes);

private:
    struct Worker {
        pid_t pid = -1;
        int readyFd = -1;  // the worker's reports, read here
        int freeFd = -1;   // slot tokens, written here
    };

    void startWorkers(MovieLayout layout, PictureSize mainSize, const MovieWalk& walk, int64_t total,
                      const MovieLooks& looks);
    void stopWorkers();
    [[noreturn]] void runWorker(int index, int readyFd, int freeFd, MovieLayout layout, PictureSize mainSize,
                                const MovieWalk& walk, int64_t total, const MovieLooks& looks);
    uint8_t* slot(int worker, int64_t frame) const;

    // What every frame is drawn from; the workers' copies are theirs after the fork.
    SceneArrays scene;
    View view;
    TimeWindow firstWindow;

    int count;
    OutputKind kind;
    size_t frameBytes;  // of a prepared frame
    uint8_t* slots = nullptr;
    size_t mappedBytes = 0;
    std::vector<Worker> workers;
    int64_t next = 0;  // the frame nextFrame returns next
    double drawing = 0.0;
    double reading = 0.0;
};
