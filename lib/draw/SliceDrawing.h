// The quake crosses of a picture drawn in slices of the catalogue, each slice in
// an offscreen context on a thread of its own, and put together in catalogue
// order: the pixels of the one immediate-mode drawing, in a fraction of its time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "scene/SceneRecords.h"
#include "draw/Crosses.h"

// How many processors this process may run on (its affinity mask, as taskset
// sets it), at least 1.
int usableProcessorCount();

// The slices a machine of this many usable processors draws in: one each, at
// most 16; 1 (no slicing) on one or two, where two slices drew no sooner than
// one pass (llvmpipe's own threads already share the two).
int sliceCountFor(int processors);

// Fewest crosses to draw for which slicing pays; below it one immediate-mode
// pass is as quick as waking the threads and putting the slices together, and
// on a busy machine quicker.
constexpr int fewestSlicedCrosses = 200000;

// What a picture's crosses are drawn from: the records [range.first,
// range.end) of quakes passing minMagnitude, at the heights depthScale and
// depthDivisor give, through projection (column-major, as GL holds it) onto
// viewport (x, y, width, height) of a width x height window.
struct CrossJob {
    const QuakeRecord* quakes = nullptr;
    QuakeRange range{0, 0};
    float minMagnitude = 0.0f;
    float depthScale = 0.0f;
    float depthDivisor = 0.0f;
    float projection[16] = {};
    int viewport[4] = {0, 0, 0, 0};
    int width = 0;
    int height = 0;
};

class SliceDrawer {
public:
    // Starts nothing yet: the threads and their contexts come with the first
    // picture. sliceCount 1 or less never slices; pictures of fewer than
    // fewestCrosses records are drawn in one pass.
    explicit SliceDrawer(int sliceCount, int fewestCrosses = fewestSlicedCrosses);
    ~SliceDrawer();
    SliceDrawer(const SliceDrawer&) = delete;
    SliceDrawer& operator=(const SliceDrawer&) = delete;

    int slices() const { return sliceCount; }
    // Whether a picture of this many records is drawn in slices.
    bool slicesFor(int records) const { return sliceCount > 1 && records >= fewestCrosses; }
    // Pictures drawn in slices so far.
    int64_t picturesDrawn() const { return drawn; }

    // Draws job's crosses into a picture of width * height RGBA pixels, bottom
    // row first as glReadPixels gives them: a cross pixel holds the colour of
    // the last cross drawn over it and alpha 255, every other pixel 0. The
    // picture lasts until the next call; nullptr when no offscreen context
    // could be had (and from then on).
    const uint8_t* drawCrosses(const CrossJob& job);

private:
    struct Slice;
    void runSlice(Slice& slice);

    int sliceCount;
    int fewestCrosses;
    bool failed = false;
    std::vector<std::unique_ptr<Slice>> workers;
    std::mutex lock;
    std::condition_variable wake;     // a new job, or the end
    std::condition_variable finished;  // a slice done
    uint64_t generation = 0;  // counts the jobs handed out
    int pending = 0;          // slices of the current job not yet done
    bool ending = false;
    const CrossJob* current = nullptr;
    std::vector<uint8_t> picture;  // the slices put together
    int64_t drawn = 0;
};

// Draws the crosses of the current GL context's picture through drawer: reads
// the projection matrix and viewport in force, has the slices drawn, and puts
// their cross pixels into the colour buffer at the same places with glDrawPixels,
// leaving every other pixel as it was. False (nothing drawn) when the drawer
// cannot draw; the caller then draws in immediate mode.
bool drawCrossesInSlices(SliceDrawer& drawer, const QuakeRecord* quakes, QuakeRange range, float minMagnitude,
                         float depthScale, float depthDivisor);
