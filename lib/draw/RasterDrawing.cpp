// Each worker rasterises a consecutive share of the crosses on a picture of its
// own; the pictures are then laid over each other in the order of the shares,
// each pixel taking the last share that drew it. That pixel so holds the last
// cross drawn over it, as in GL. A worker touches only its own lines and
// picture until the pictures are put together.
//
// A worker goes through its share last cross first and writes only pixels not
// yet drawn, which gives the same picture; and a cross whose every pixel is
// already drawn is passed over without its lines being set up, which on a dense
// catalogue is most of them.
#include "draw/RasterDrawing.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "draw/CrossBuffers.h"
#include "draw/CrossProbe.h"

CrossRasterizer::CrossRasterizer(int threads, int fewestCrosses, const DrawingChoice& choice, ThreadStart start)
    : threads(std::max(1, threads)), fewestCrosses(fewestCrosses), choice(choice), startThread(std::move(start)) {
    if (!startThread) startThread = [](std::function<void()> work) { return std::thread(std::move(work)); };
    slices.resize(static_cast<size_t>(this->threads));
}

CrossRasterizer::~CrossRasterizer() {
    stopWorkers();
}

void CrossRasterizer::stopWorkers() {
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
    workers.clear();
    ending = false;
}

void CrossRasterizer::tell(const std::string& line) {
    if (report) report(line);
}

// A failed start stops the workers started before it: the pictures then go to GL.
bool CrossRasterizer::startWorkers() {
    if (!workers.empty() || threads == 1) return true;
    if (threadsFailed) return false;
    try {
        for (int i = 1; i < threads; ++i) workers.push_back(startThread([this, i] { workerLoop(i); }));
        return true;
    } catch (const std::exception& error) {
        stopWorkers();
        threadsFailed = true;
        tell(std::string("drawing: the rasteriser could not start its threads (") + error.what() +
             "): GL draws the crosses");
        return false;
    }
}

void CrossRasterizer::workerLoop(int index) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [&] { return ending || generation != seen; });
            if (ending) return;
            seen = generation;
            work = currentWork;
        }
        (*work)(index);
        {
            std::lock_guard<std::mutex> guard(lock);
            --pending;
        }
        finished.notify_one();
    }
}

// shares is 1 (the calling thread alone) or every thread.
void CrossRasterizer::runOnAll(int shares, const std::function<void(int)>& work) {
    if (shares == 1) {
        work(0);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        currentWork = &work;
        pending = threads - 1;
        ++generation;
    }
    wake.notify_all();
    work(0);
    std::unique_lock<std::mutex> guard(lock);
    finished.wait(guard, [&] { return pending == 0; });
    currentWork = nullptr;
}

namespace {

// How many crosses ahead a looked cross's record is fetched.
constexpr int lookAhead = 12;

}  // namespace

const uint32_t* CrossRasterizer::rasterize(const CrossSource& source, const RasterView& view) {
    const size_t pixelCount = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    const bool looked = source.looked != nullptr;
    const int first = looked ? 0 : source.range.first;
    const int count = looked ? source.lookedCount : std::max(source.range.end - source.range.first, 0);
    const int shares = count >= fewestCrosses ? threads : 1;
    if (shares > 1 && !startWorkers()) return nullptr;
    std::atomic<bool> covered{true};
    std::atomic<bool> allocated{true};
    runOnAll(shares, [&](int worker) {
        try {
            std::vector<uint32_t>& pixels = slices[static_cast<size_t>(worker)].pixels;
            pixels.assign(pixelCount, 0u);
            const int shareFirst = first + static_cast<int>(static_cast<int64_t>(count) * worker / shares);
            const int shareEnd = first + static_cast<int>(static_cast<int64_t>(count) * (worker + 1) / shares);
            bool fine = true;
            LineSetup line;
            ColourPlanes planes;
            for (int i = shareEnd - 1; i >= shareFirst && fine; --i) {
                // Looked crosses come in any order of the catalogue: their records
                // are fetched a few crosses ahead, so the waits for memory overlap
                // (the fields drawn may straddle two cache lines).
                if (looked && i - lookAhead >= shareFirst) {
                    const QuakeRecord& ahead = source.quakes[source.looked[i - lookAhead].index];
                    __builtin_prefetch(&ahead.position);
                    __builtin_prefetch(&ahead.shade);
                }
                const QuakeRecord& quake = source.quakes[looked ? source.looked[i].index : i];
                if (!looked && !quakePassesFilter(quake.magnitude, source.minMagnitude)) continue;
                const float z = quakeHeight(quake.position.depth, source.depthScale, source.depthDivisor);
                const CrossVertices cross =
                    crossVertices(quake.position.x, quake.position.y, z, quake.magnitude, source.crossSize);
                ClipPoint points[6];
                for (int v = 0; v < 6; ++v) {
                    points[v] =
                        clipPointOf(view.projection, cross.vertex[v][0], cross.vertex[v][1], cross.vertex[v][2]);
                }
                PixelBox box;
                if (pixelBoxOf(view, points, 6, box) && boxIsDrawn(box, view.width, view.height, pixels.data()))
                    continue;
                const Colour colour =
                    looked ? lookedQuakeColour(*source.looks, quake, *source.windowStart, *source.windowEnd,
                                               source.looked[i].brightness)
                           : crossColour(quake.shade);
                for (int segment = 2; segment >= 0; --segment) {
                    if (setUpLine(view, points[2 * segment], points[2 * segment + 1], colour, line, planes, fine)) {
                        rasterizeLine(line, line.planes >= 0 ? &planes : nullptr, view.width, view.height, true,
                                      pixels.data());
                    }
                }
            }
            if (!fine) covered = false;
        } catch (const std::bad_alloc&) {
            allocated = false;
        }
    });
    if (!allocated) {
        if (!memoryFailureTold) tell("drawing: no memory for the rasteriser's pictures: GL draws the crosses");
        memoryFailureTold = true;
        return nullptr;
    }
    if (!covered) return nullptr;
    if (shares == 1) {
        if (source.coast != nullptr &&
            !rasterizeLoops(view, source.coast, source.coastPointCount, source.coastColour, slices[0].pixels.data()))
            return nullptr;
        ++drawn;
        return slices[0].pixels.data();
    }
    try {
        picture.resize(pixelCount);
    } catch (const std::bad_alloc&) {
        if (!memoryFailureTold) tell("drawing: no memory for the rasteriser's pictures: GL draws the crosses");
        memoryFailureTold = true;
        return nullptr;
    }
    runOnAll(shares, [&](int worker) {
        const size_t firstPixel = pixelCount * static_cast<size_t>(worker) / static_cast<size_t>(threads);
        const size_t endPixel = pixelCount * static_cast<size_t>(worker + 1) / static_cast<size_t>(threads);
        uint32_t* out = picture.data();
        std::copy(slices[0].pixels.begin() + static_cast<std::ptrdiff_t>(firstPixel),
                  slices[0].pixels.begin() + static_cast<std::ptrdiff_t>(endPixel), out + firstPixel);
        for (size_t s = 1; s < slices.size(); ++s) {
            const uint32_t* in = slices[s].pixels.data();
            for (size_t p = firstPixel; p < endPixel; ++p) {
                if (in[p] != 0) out[p] = in[p];
            }
        }
    });
    if (source.coast != nullptr &&
        !rasterizeLoops(view, source.coast, source.coastPointCount, source.coastColour, picture.data()))
        return nullptr;
    ++drawn;
    return picture.data();
}

bool rasterizeLoops(const RasterView& view, const MapPoint* points, int count, const Colour& colour,
                    uint32_t* picture) {
    bool fine = true;
    LineSetup line;
    ColourPlanes planes;
    const auto drawLine = [&](const MapPoint& a, const MapPoint& b) {
        if (setUpLine(view, clipPointOf(view.projection, a.x, a.y, 0.0f), clipPointOf(view.projection, b.x, b.y, 0.0f),
                      colour, line, planes, fine)) {
            rasterizeLine(line, line.planes >= 0 ? &planes : nullptr, view.width, view.height, false, picture);
        }
    };
    int loopFirst = 0;
    for (int i = 0; i <= count && fine; ++i) {
        if (i < count && points[i].endsRing != 1) continue;
        const int loopEnd = i < count ? i + 1 : count;  // past its last point
        // A loop of one point draws nothing; of two, the line there and back.
        if (loopEnd - loopFirst >= 2) {
            for (int p = loopFirst; p + 1 < loopEnd; ++p) drawLine(points[p], points[p + 1]);
            drawLine(points[loopEnd - 1], points[loopFirst]);
        }
        loopFirst = loopEnd;
    }
    return fine;
}

const std::vector<int>& CrossRasterizer::magnitudeOrderOf(const QuakeRecord* quakes, int quakeCount) {
    if (quakes != orderedQuakes || quakeCount != orderedCount) {
        byMagnitude = magnitudeOrder(quakes, quakeCount);
        orderedQuakes = quakes;
        orderedCount = quakeCount;
    }
    return byMagnitude;
}

const std::vector<LookedQuake>& CrossRasterizer::lookedQuakesOf(const SceneLooks& looks, const QuakeRecord* quakes,
                                                                int quakeCount, int firstEver, int firstIndex,
                                                                int endIndex, const CalendarDate& windowStart,
                                                                float minMagnitude) {
    const std::vector<int>* order = looks.biggestOnTop ? &magnitudeOrderOf(quakes, quakeCount) : nullptr;
    lookedQuakesInto(looked, looks, quakes, quakeCount, firstEver, firstIndex, endIndex, windowStart, minMagnitude,
                     order);
    return looked;
}

namespace {

// Whether the GL state is the one the rules cover: the model-view matrix the
// identity, lines of a whole width without smoothing or stipple, and nothing between a
// fragment and its pixel (blending, depth, stencil, logic op) but the scissor
// test, which keeps the written pixels inside its box just as it keeps the
// lines' fragments (a frame of several views, each in its own box).
// The line width in force as the rules take it (rasterLineWidth): 0 where they do not.
int currentLineWidth() {
    GLfloat lineWidth = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    return rasterLineWidth(lineWidth);
}

bool stateIsReproduced() {
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    if (matrixMode != GL_PROJECTION) return false;
    float modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i) {
        if (modelView[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    }
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_LINE_SMOOTH,
                              GL_LINE_STIPPLE, GL_COLOR_LOGIC_OP, GL_ALPHA_TEST, GL_LIGHTING,
                              GL_TEXTURE_2D, GL_FOG, GL_CLIP_PLANE0}) {
        if (glIsEnabled(capability)) return false;
    }
    // Multisampling is on by default, and does nothing without sample buffers.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers != 0 && glIsEnabled(GL_MULTISAMPLE)) return false;
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    GLboolean colourMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    return currentLineWidth() != 0 && shadeModel == GL_SMOOTH && colourMask[0] && colourMask[1] && colourMask[2] &&
           colourMask[3];
}

const char* glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// The view of the projection, viewport and line width in force, in target's framebuffer.
RasterView currentRasterView(const DrawingTarget& target) {
    float projection[16];
    int viewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    return rasterViewOf(projection, viewport, target.width, target.height, rulesSideClipping, currentLineWidth());
}

}  // namespace

CrossRasterizer::ContextRules CrossRasterizer::rulesOfCurrentContext(const RasterView& view) {
    const ProbeFigures figures = probeCurrentContext(view);
    ContextRules rules;
    if (figures.differingClipped == 0 || figures.differingGuardBand == 0) {
        rules.reproduced = true;
        rules.sides = figures.differingClipped == 0 ? SideClipping::clipped : SideClipping::guardBand;
    }
    return rules;
}

bool CrossRasterizer::drawRasterized(const CrossSource& source, const DrawingTarget& target) {
    if (!stateIsReproduced()) return false;
    const RasterView view = currentRasterView(target);
    const uint32_t* pixels = rasterize(source, view);
    if (pixels == nullptr) return false;
    // Only the cross pixels are written: alpha 0 elsewhere fails the test, and
    // the pixels under them keep what the frame held.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
    glWindowPos2i(0, 0);
    glDrawPixels(target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPopClientAttrib();
    glPopAttrib();
    return true;
}

bool CrossRasterizer::drawFromBuffers(const CrossSource& source, const DrawingTarget& target) {
    std::unique_ptr<CrossBuffers>& held = buffers[target.context];
    if (!held) held = std::make_unique<CrossBuffers>();
    std::string why;
    if (!held->draw(source, why)) {
        if (!why.empty()) tell("drawing: vertex buffers failed (" + why + "): GL draws the crosses");
        return false;
    }
    ++fromBuffers;
    return true;
}

bool CrossRasterizer::drawCrosses(const CrossSource& source, const DrawingTarget& target) {
    coastDrawn = false;
    if (target.kind == ContextKind::unknown || target.width <= 0 || target.height <= 0) return false;
    GLint renderMode = 0;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    if (renderMode != GL_RENDER) return false;
    const char* renderer = glText(GL_RENDERER);
    const char* version = glText(GL_VERSION);
    const std::string kindName = std::to_string(static_cast<int>(target.kind)) + "\n" + renderer + "\n" + version;
    const auto found = kinds.find(kindName);
    KindState& kind = found != kinds.end() ? found->second : kinds[kindName];
    if (found == kinds.end()) kind.path = crossPathFor(choice, renderer);
    if (choice.report && !kind.reported) {
        kind.reported = true;
        ProbeFigures figures;
        if (stateIsReproduced()) figures = probeCurrentContext(currentRasterView(target));
        tell(drawingReportLine(target.kind, renderer, version, choice, kind.path, figures));
    }
    switch (kind.path) {
    case CrossPath::raster:
        if (!drawRasterized(source, target)) return false;
        coastDrawn = source.coast != nullptr;
        return true;
    case CrossPath::buffers: return drawFromBuffers(source, target);
    case CrossPath::gl: break;
    }
    return false;
}
