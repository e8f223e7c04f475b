// The quake crosses of a picture rasterised on every processor instead of by
// GL: the same pixels as the immediate-mode drawing (CrossRaster reproduces
// llvmpipe's rules), written into the frame with one glDrawPixels. Each kind of
// context (window system, renderer, version) is first tried on a probe picture
// drawn both ways; one whose lines come out differently (another driver,
// another Mesa) keeps drawing through GL.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "draw/CrossRaster.h"
#include "draw/Crosses.h"
#include "scene/Processors.h"
#include "scene/SceneRecords.h"

// Fewest crosses for which rasterising pays: below it GL draws them as quickly.
constexpr int fewestRasterizedCrosses = 20000;

// What a picture's crosses are drawn from: the records [range.first,
// range.end) of quakes passing minMagnitude, at the heights depthScale and
// depthDivisor give.
struct CrossSource {
    const QuakeRecord* quakes = nullptr;
    QuakeRange range{0, 0};
    float minMagnitude = 0.0f;
    float depthScale = 0.0f;
    float depthDivisor = 0.0f;
};

class CrossRasterizer {
public:
    // threads workers in all (the calling thread among them); pictures of fewer
    // than fewestCrosses records are left to GL.
    explicit CrossRasterizer(int threads, int fewestCrosses = fewestRasterizedCrosses);
    ~CrossRasterizer();
    CrossRasterizer(const CrossRasterizer&) = delete;
    CrossRasterizer& operator=(const CrossRasterizer&) = delete;

    int threadCount() const { return threads; }
    bool rasterizesFor(int records) const { return records >= fewestCrosses; }
    // Pictures rasterised so far.
    int64_t picturesDrawn() const { return drawn; }

    // Rasterises source's crosses in view into a picture of view.width x
    // view.height RGBA pixels, bottom row first: a cross pixel holds the colour
    // of the last cross over it and alpha 255, every other pixel 0. nullptr when
    // a cross lies beyond what the reproduction covers. The picture lasts until
    // the next call.
    const uint32_t* rasterize(const CrossSource& source, const RasterView& view);

    // What a context was found to do on the probe: its side clipping, or that
    // its lines are not llvmpipe's and GL draws them.
    struct ContextRules {
        bool reproduced = false;
        SideClipping sides = SideClipping::clipped;
    };
    // The rules of the current GL context, probed on the first picture of its
    // kind with view, the state in force (its side clipping is what is found).
    ContextRules rulesOfCurrentContext(const RasterView& view);

private:
    void runOnAll(const std::function<void(int)>& work);
    void workerLoop(int index);

    int threads;
    int fewestCrosses;
    std::vector<std::thread> workers;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    const std::function<void(int)>* currentWork = nullptr;
    uint64_t generation = 0;
    int pending = 0;
    bool ending = false;

    // Each worker's picture of its share of the crosses. Its own cache lines:
    // the workers fill them at once.
    struct alignas(64) SlicePicture {
        std::vector<uint32_t> pixels;
    };
    std::vector<SlicePicture> slices;
    std::vector<uint32_t> picture;  // the slices laid over each other
    std::map<std::string, ContextRules> contexts;  // by kind of context
    int64_t drawn = 0;
};

// Draws the crosses of the current GL context's picture through rasterizer:
// reads the projection and viewport in force and writes the cross pixels into
// the colour buffer with glDrawPixels, leaving every other pixel as it was.
// False (nothing drawn) when the context's rules are not reproduced or the state
// is not the one the reproduction covers; the caller then draws in immediate mode.
bool drawCrossesRasterized(CrossRasterizer& rasterizer, const CrossSource& source);
