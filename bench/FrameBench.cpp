// Frame time of the main window, drawn the way tremvis draws it (immediate
// mode, one begin/end pair per quake, the status line on top, glFinish before
// the clock stops), against a floor: the very same cross vertices and colours
// in one glDrawArrays call from client arrays, in the same context with the
// same clear, camera and status line. Run it under Xvfb with Mesa, from a
// build configured with -DTREMVIS_BENCH=ON, as one command line:
//
//   tests/support/with-xvfb build/bench/tremvis_frame_bench
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//       --benchmark_enable_random_interleaving=true
//
// BM_MainFrameRasterized is the frame the viewer draws: the crosses rasterised
// on every usable processor (draw/RasterDrawing.h); BM_MainFrameLookedRasterized
// the same under the looks. BM_CrossesCpuTinyViewport
// is the processor time of a frame's crosses from vertex buffers against
// immediate mode, as a hardware driver's user pays it.
//
// llvmpipe rasterises on one thread per core, so on a shared machine the
// figures move with the load; interleaving the runs of the two keeps their
// ratio fair.
#include <benchmark/benchmark.h>

#include <GL/glut.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "SharedState.h"
#include "draw/Cameras.h"
#include "draw/SceneDrawing.h"
#include "draw/RasterDrawing.h"
#include "Windows.h"

namespace {

// A deterministic catalogue: quakes spread over +-7 map units, depths 0 to
// 100 km, Gutenberg-Richter magnitudes from 2.5 (b = 1), capped at 9.
struct BenchScene {
    std::vector<QuakeRecord> quakes;
    std::vector<float> vertices;  // six vertices of three floats per quake
    std::vector<float> colours;   // one colour of three floats per vertex
};

BenchScene makeScene(int quakeCount) {
    BenchScene scene;
    scene.quakes.resize(static_cast<size_t>(quakeCount));
    uint64_t state = 0x9e3779b97f4a7c15u;
    const auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (QuakeRecord& quake : scene.quakes) {
        quake.time = ClockTime{0, 0, 0, 0};
        quake.position = SpacePoint{static_cast<float>(uniform() * 14.0 - 7.0),
                                    static_cast<float>(uniform() * 14.0 - 7.0), static_cast<float>(uniform() * 100.0)};
        quake.magnitude = static_cast<float>(std::fmin(9.0, 2.5 - std::log10(1.0 - uniform())));
        quake.shade = static_cast<float>((8.0 - quake.magnitude) / 5.0);
    }
    const float depthScale = 8.0f;
    const float depthDivisor = -100.0f;
    for (const QuakeRecord& quake : scene.quakes) {
        const float z = quakeHeight(quake.position.depth, depthScale, depthDivisor);
        const CrossVertices cross = crossVertices(quake.position.x, quake.position.y, z, quake.magnitude);
        const Colour colour = crossColour(quake.shade);
        for (const float* vertex : cross.vertex) {
            scene.vertices.insert(scene.vertices.end(), vertex, vertex + 3);
            scene.colours.insert(scene.colours.end(), {colour.red, colour.green, colour.blue});
        }
    }
    return scene;
}

// Each size's scene is made once and kept, so that repetitions measure the
// frames alone and never a fresh arrangement of the heap.
BenchScene& sceneOf(int quakeCount) {
    static std::map<int, BenchScene> scenes;
    auto found = scenes.find(quakeCount);
    if (found == scenes.end()) found = scenes.emplace(quakeCount, makeScene(quakeCount)).first;
    return found->second;
}

void useScene(BenchScene& scene) {
    resetSharedState();
    sceneArrays.quakes = scene.quakes.data();
    sceneArrays.quakeCount = static_cast<int>(scene.quakes.size());
    sceneArrays.depthDivisor = -100.0f;
    viewSettings.zoom = 1.0f;
    viewSettings.depthScale = 8.0f;
    timeWindow.firstIndex = 0;
    timeWindow.endIndex = sceneArrays.quakeCount;
}

int benchWindows[4] = {0, 0, 0, 0};

void restoreWindowIds() {
    mainWindow = benchWindows[0];
    topDownWindow = benchWindows[1];
    southWindow = benchWindows[2];
    eastWindow = benchWindows[3];
}

// The main window's frame as displayMain draws it when its picture has
// changed, short of keeping the picture and the swap (which under Xvfb only
// copy the picture out and are the same for both).
void mainFrame() {
    drawMainFrame();
    glFinish();
}

// The floor: the same frame with every cross in one call from client arrays.
void floorFrame(const BenchScene& scene) {
    glutSetWindow(mainWindow);
    beginFrame();
    glPushMatrix();
    applyCamera(mainView);
    glPushMatrix();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, scene.vertices.data());
    glColorPointer(3, GL_FLOAT, 0, scene.colours.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(scene.vertices.size() / 3));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    drawStatusLine();
    glPopMatrix();
    glFinish();
}

void BM_MainFrameImmediate(benchmark::State& state) {
    BenchScene& scene = sceneOf(static_cast<int>(state.range(0)));
    useScene(scene);
    restoreWindowIds();
    mainFrame();  // warm-up
    for (auto _ : state) mainFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MainFrameDrawArraysFloor(benchmark::State& state) {
    BenchScene& scene = sceneOf(static_cast<int>(state.range(0)));
    useScene(scene);
    restoreWindowIds();
    floorFrame(scene);
    for (auto _ : state) floorFrame(scene);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The frame as the viewer draws it: the crosses rasterised on every usable
// processor and written over the frame.
void BM_MainFrameRasterized(benchmark::State& state) {
    BenchScene& scene = sceneOf(static_cast<int>(state.range(0)));
    useScene(scene);
    restoreWindowIds();
    CrossRasterizer rasterizer(usableProcessorCount());
    crossRasterizer = &rasterizer;
    mainFrame();
    for (auto _ : state) mainFrame();
    crossRasterizer = nullptr;
    state.counters["threads"] = rasterizer.threadCount();
    state.counters["rasterized"] = static_cast<double>(rasterizer.picturesDrawn());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same frame under the looks of a talk: coloured by depth (0 to 100 km), a
// 30-day tail, the biggest quakes drawn last. Against BM_MainFrameRasterized
// it is what the looks add to a frame.
void BM_MainFrameLookedRasterized(benchmark::State& state) {
    BenchScene& scene = sceneOf(static_cast<int>(state.range(0)));
    useScene(scene);
    restoreWindowIds();
    sceneLooks.colourBy = ColourBy::depth;
    sceneLooks.shallowKm = 0.0f;
    sceneLooks.deepKm = 100.0f;
    sceneLooks.tailDays = 30;
    sceneLooks.biggestOnTop = true;
    CrossRasterizer rasterizer(usableProcessorCount());
    crossRasterizer = &rasterizer;
    mainFrame();
    for (auto _ : state) mainFrame();
    crossRasterizer = nullptr;
    sceneLooks = SceneLooks{};
    state.counters["rasterized"] = static_cast<double>(rasterizer.picturesDrawn());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The top-down view's frame as the viewer draws it, rasterised: the whole
// catalogue on 200 x 200 pixels, where most crosses cover others.
void BM_TopDownFrameRasterized(benchmark::State& state) {
    BenchScene& scene = sceneOf(static_cast<int>(state.range(0)));
    useScene(scene);
    restoreWindowIds();
    CrossRasterizer rasterizer(usableProcessorCount());
    crossRasterizer = &rasterizer;
    const auto frame = [] {
        glutSetWindow(topDownWindow);
        beginFrame();
        drawFixedPicture(topDownView);
        glFinish();
    };
    frame();
    for (auto _ : state) frame();
    crossRasterizer = nullptr;
    state.counters["rasterized"] = static_cast<double>(rasterizer.picturesDrawn());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What a GPU user's processor pays for a frame's crosses: the whole catalogue
// drawn into a 1 x 1 viewport, so llvmpipe has next to no pixels to fill and the
// figure is the submission (and llvmpipe's vertex work, which a GPU does
// itself; with GALLIUM_NOOP=1 in the environment Mesa does none of that either,
// and the figure is what the program and the GL front end cost). Process CPU
// time per frame: immediate mode (range 1 = 0) against the vertex buffers
// (range 1 = 1), uploaded once before the clock starts.
void BM_CrossesCpuTinyViewport(benchmark::State& state) {
    BenchScene& scene = sceneOf(static_cast<int>(state.range(0)));
    useScene(scene);
    restoreWindowIds();
    const bool buffers = state.range(1) == 1;
    CrossRasterizer rasterizer(1, fewestRasterizedCrosses, DrawingChoice{true, CrossPath::buffers, false});
    glutSetWindow(mainWindow);
    const DrawingTarget target{ContextKind::window, mainWindow, viewLayouts[mainView].width,
                               viewLayouts[mainView].height};
    const auto frame = [&] {
        beginFrame();
        glViewport(0, 0, 1, 1);
        glPushMatrix();
        applyCamera(mainView);
        drawScene(sceneArrays, viewSettings, timeWindow, true, buffers ? &rasterizer : nullptr, &target);
        glPopMatrix();
        glFinish();
    };
    frame();
    for (auto _ : state) frame();
    glViewport(0, 0, viewLayouts[mainView].width, viewLayouts[mainView].height);
    state.counters["fromBuffers"] = static_cast<double>(rasterizer.picturesFromBuffers());
    state.SetLabel(buffers ? "buffers" : "immediate");
}

BENCHMARK(BM_CrossesCpuTinyViewport)
    ->ArgsProduct({{1000000, 10000000}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopDownFrameRasterized)->Arg(1000000)->Arg(10000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainFrameRasterized)->Arg(100000)->Arg(1000000)->Arg(10000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainFrameLookedRasterized)->Arg(1000000)->Arg(10000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainFrameImmediate)->Arg(10000)->Arg(100000)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainFrameDrawArraysFloor)->Arg(10000)->Arg(100000)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The program's own window set-up gives the main window and its context;
    // the main loop never runs, so only the benchmark draws.
    char programName[] = "tremvis_frame_bench";
    char* glutArgv[] = {programName, nullptr};
    int glutArgc = 1;
    createWindows(glutArgc, glutArgv);
    benchWindows[0] = mainWindow;
    benchWindows[1] = topDownWindow;
    benchWindows[2] = southWindow;
    benchWindows[3] = eastWindow;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
