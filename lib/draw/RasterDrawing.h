// The quake crosses of a picture drawn sooner than GL's immediate mode draws
// them. On a software renderer (llvmpipe, softpipe) they are rasterised on
// every processor by the project's own line rules (draw/CrossRaster.h, taken
// from Mesa 22.3), so a picture is the same to the pixel whichever Mesa runs;
// on a hardware driver they are drawn from vertex buffers uploaded once
// (draw/CrossBuffers.h). TREMVIS_DRAWING may force either, or GL
// (draw/CrossDrawing.h). Whatever cannot be drawn so (a state the rules do not
// cover, a failed thread start or allocation, a shader the driver refuses) is
// left to GL.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "draw/CrossDrawing.h"
#include "draw/CrossRaster.h"
#include "draw/Crosses.h"
#include "draw/QuakeLooks.h"
#include "scene/Processors.h"
#include "scene/SceneRecords.h"

// Fewest crosses for which rasterising on every thread pays: below it the
// calling thread rasterises them alone.
constexpr int fewestRasterizedCrosses = 20000;

// What a picture's crosses are drawn from. Plain crosses: the records
// [range.first, range.end) of quakes passing minMagnitude, in the magnitude's
// colour. Looked crosses (looked given): the lookedCount quakes of looked, in
// that order, each in its colour under looks between windowStart and windowEnd
// (lookedQuakeColour). Both at the heights depthScale and depthDivisor give.
struct CrossSource {
    const QuakeRecord* quakes = nullptr;
    int quakeCount = 0;  // the whole catalogue's
    QuakeRange range{0, 0};
    float minMagnitude = 0.0f;
    float depthScale = 0.0f;
    float depthDivisor = 0.0f;
    float crossSize = 1.0f;  // View::crossSize
    const LookedQuake* looked = nullptr;
    int lookedCount = 0;
    const SceneLooks* looks = nullptr;
    const CalendarDate* windowStart = nullptr;
    const CalendarDate* windowEnd = nullptr;
    // The coast loops drawn over the crosses on the raster path, as drawScene
    // draws them (a loop closes at each flagged point) in coastColour; nullptr:
    // none. The caller draws them itself unless rasterizedCoast says so.
    const MapPoint* coast = nullptr;
    int coastPointCount = 0;
    Colour coastColour{1.0f, 1.0f, 1.0f};
};

class CrossBuffers;

class CrossRasterizer {
public:
    // Starts a thread running work; throws (std::system_error, std::bad_alloc)
    // when it cannot. The default starts a std::thread.
    using ThreadStart = std::function<std::thread(std::function<void()> work)>;
    // Where the report and the word of a fallback go, one line at a time.
    using ReportSink = std::function<void(const std::string& line)>;

    // threads workers in all (the calling thread among them, the others started
    // at the first picture that needs them); pictures of fewer than fewestCrosses
    // crosses are rasterised on the calling thread alone. choice: what
    // TREMVIS_DRAWING asked for.
    explicit CrossRasterizer(int threads, int fewestCrosses = fewestRasterizedCrosses,
                             const DrawingChoice& choice = DrawingChoice{}, ThreadStart start = nullptr);
    ~CrossRasterizer();
    CrossRasterizer(const CrossRasterizer&) = delete;
    CrossRasterizer& operator=(const CrossRasterizer&) = delete;

    int threadCount() const { return threads; }
    // Pictures rasterised so far, and drawn from vertex buffers.
    int64_t picturesDrawn() const { return drawn; }
    int64_t picturesFromBuffers() const { return fromBuffers; }
    // The report (TREMVIS_DRAWING=report) and every fallback's reason go to sink.
    void reportTo(ReportSink sink) { report = std::move(sink); }

    // Draws source's crosses into the current GL context, in target, the path
    // its kind of context takes (CrossDrawing.h); reports that path at the first
    // picture of each kind when asked to. False, nothing drawn, when GL is to
    // draw them: the path is GL, target is unknown, the context is in feedback or
    // selection mode, or the path could not draw this picture (its reason
    // reported once).
    bool drawCrosses(const CrossSource& source, const DrawingTarget& target);
    // Whether the last drawCrosses that drew also drew source's coast loops.
    bool rasterizedCoast() const { return coastDrawn; }

    // Rasterises source's crosses in view into a picture of view.width x
    // view.height RGBA pixels, bottom row first: a cross pixel holds the colour
    // of the last cross over it and alpha 255, every other pixel 0. nullptr when
    // a cross lies beyond what the rules cover, or a thread or the picture's
    // memory could not be had. The picture lasts until the next call.
    const uint32_t* rasterize(const CrossSource& source, const RasterView& view);

    // What the probe finds in the current GL context with view: whether its
    // lines are the project's rules, and under which side clipping.
    struct ContextRules {
        bool reproduced = false;
        SideClipping sides = SideClipping::clipped;
    };
    // The probe run now, with view and the state in force (the projection, the
    // viewport); the colour buffer is left as it was.
    ContextRules rulesOfCurrentContext(const RasterView& view);

    // The catalogue's indices in order of magnitude, ties in catalogue order
    // (magnitudeOrder), kept for the catalogue last asked about.
    const std::vector<int>& magnitudeOrderOf(const QuakeRecord* quakes, int quakeCount);
    // The quakes a frame draws under looks (lookedQuakes), biggest on top taken
    // from that order, into memory kept from frame to frame; the list lasts
    // until the next call.
    const std::vector<LookedQuake>& lookedQuakesOf(const SceneLooks& looks, const QuakeRecord* quakes, int quakeCount,
                                                   int firstEver, int firstIndex, int endIndex,
                                                   const CalendarDate& windowStart, float minMagnitude);

private:
    struct KindState {
        CrossPath path = CrossPath::gl;
        bool reported = false;
    };
    bool startWorkers();
    void stopWorkers();
    void runOnAll(int shares, const std::function<void(int)>& work);
    void workerLoop(int index);
    void tell(const std::string& line);
    bool drawRasterized(const CrossSource& source, const DrawingTarget& target);
    bool drawFromBuffers(const CrossSource& source, const DrawingTarget& target);

    int threads;
    int fewestCrosses;
    DrawingChoice choice;
    ThreadStart startThread;
    ReportSink report;
    std::vector<std::thread> workers;
    bool threadsFailed = false;
    bool memoryFailureTold = false;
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
    std::map<std::string, KindState> kinds;  // by kind of context, renderer and version
    std::map<int, std::unique_ptr<CrossBuffers>> buffers;  // by context
    const QuakeRecord* orderedQuakes = nullptr;
    int orderedCount = -1;
    std::vector<int> byMagnitude;
    std::vector<LookedQuake> looked;  // the last lookedQuakesOf
    int64_t drawn = 0;
    int64_t fromBuffers = 0;
    bool coastDrawn = false;
};

// The coast loops of points[0, count) as GL_LINE_LOOPs (each closing at a point
// whose endsRing is 1, and after the last such point one more of what is left)
// rasterised by the rules over picture (laid out as rasterizeLine's) in colour.
// False when a line lies beyond what the rules cover.
bool rasterizeLoops(const RasterView& view, const MapPoint* points, int count, const Colour& colour,
                    uint32_t* picture);
