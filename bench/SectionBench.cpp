// How soon a section follows a new line or half-width, and a click finds the quake
// under the pointer, on a catalogue of ten million quakes: against the floor of one
// pass that merely reads every record's position. The goals: a section within 0.3 s,
// a pick within 50 ms.
//
//   cmake -S . -B build -DTREMVIS_BENCH=ON && cmake --build build --target tremvis_section_bench
//   build/bench/tremvis_section_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The catalogue (tremvis-synth's California and Nevada, 10,000,000 quakes, about 520 MB)
// is written to /tmp once and removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "draw/Cameras.h"
#include "draw/QuakePick.h"
#include "draw/SectionDrawing.h"
#include "scene/PrepareScene.h"
#include "scene/Processors.h"
#include "scene/SceneStore.h"
#include "synth/SyntheticCatalogue.h"

namespace {

constexpr int64_t quakeCount = 10000000;

struct LoadedScene {
    SceneStore store;
    PreparedScene prepared;
    std::string stem;
};

LoadedScene& scene() {
    static LoadedScene* loaded = [] {
        auto* made = new LoadedScene;
        made->stem = "/tmp/tremvis-section-bench-" + std::to_string(getpid());
        const std::string landscape = made->stem + "-landscape.txt", quakes = made->stem + "-quakes.txt",
                          cities = made->stem + "-cities.txt";
        std::FILE* file = std::fopen(landscape.c_str(), "w");
        std::fputs("lat,lon\n31,-125\n43,-125\n43,-113\n31,-113\n", file);
        std::fclose(file);
        file = std::fopen(cities.c_str(), "w");
        std::fputs("lat,lon,name\n37.77,-122.42,San Francisco\n", file);
        std::fclose(file);
        SynthSettings settings;
        settings.quakeCount = quakeCount;
        file = std::fopen(quakes.c_str(), "w");
        writeSyntheticCatalogue(file, settings);
        std::fclose(file);
        // The loader's "Trying to open" lines go to /dev/null, the figures to standard output.
        std::FILE* nowhere = std::fopen("/dev/null", "w");
        const bool loaded = prepareScene(ScenePaths{landscape.c_str(), quakes.c_str(), cities.c_str()}, made->store,
                                         made->prepared, nowhere) == SceneOutcome::ready;
        std::fclose(nowhere);
        if (!loaded) std::abort();
        return made;
    }();
    return *loaded;
}

void removeFiles() {
    const std::string stem = "/tmp/tremvis-section-bench-" + std::to_string(getpid());
    for (const char* suffix : {"-landscape.txt", "-quakes.txt", "-cities.txt"}) std::remove((stem + suffix).c_str());
}

// A line across the synthetic faults of the middle of the box (300 km), and one down
// its whole length (1500 km) with a band wide enough to hold most of the catalogue.
const SectionLine acrossLine{35.0, -120.5, 37.0, -118.0, 50.0};
const SectionLine downLine{42.0, -124.5, 32.0, -114.0, 200.0};

void BM_FloorReadEveryPosition(benchmark::State& state) {
    const SceneArrays& arrays = scene().prepared.scene;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < arrays.quakeCount; ++i) sum += arrays.quakes[i].position.x + arrays.quakes[i].position.y;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_SectionFollowsNewLine(benchmark::State& state) {
    const SceneArrays& arrays = scene().prepared.scene;
    const SectionLine line = state.range(0) == 0 ? acrossLine : downLine;
    size_t inBand = 0;
    for (auto _ : state) {
        SectionShown shown = showSection(arrays, line, usableProcessorCount());
        inBand = shown.quakes.index.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["in band"] = static_cast<double>(inBand);
}

void BM_SectionFollowsHalfWidth(benchmark::State& state) {
    const SceneArrays& arrays = scene().prepared.scene;
    SectionLine line = acrossLine;
    for (auto _ : state) {
        line.halfWidthKm = line.halfWidthKm == 50.0 ? 100.0 : 50.0;
        SectionShown shown = showSection(arrays, line, usableProcessorCount());
        benchmark::DoNotOptimize(shown);
    }
}

// A click at the main window's centre, the whole catalogue shown at start-up; with
// biggest on top (range 1) the order of drawing decides ties.
void BM_PickInMainWindow(benchmark::State& state) {
    const PreparedScene& prepared = scene().prepared;
    PickQuestion q;
    q.quakes = prepared.scene.quakes;
    q.quakeCount = prepared.scene.quakeCount;
    q.firstIndex = q.pastFirst = prepared.window.firstIndex;
    q.endIndex = prepared.window.endIndex;
    q.biggestOnTop = state.range(0) == 1;
    q.depthScale = startDepthScale;
    q.depthDivisor = prepared.scene.depthDivisor;
    q.matrix = mainViewMatrix(startUpView, 0.0f, aspectRatio);
    q.width = 650;
    q.height = 650;
    q.pointerX = 325.5;
    q.pointerY = 325.5;
    int picked = -1;
    for (auto _ : state) {
        picked = pickQuake(q, usableProcessorCount());
        benchmark::DoNotOptimize(picked);
    }
    state.counters["picked"] = picked;
}

void BM_PickInSectionWindow(benchmark::State& state) {
    const PreparedScene& prepared = scene().prepared;
    const SectionShown shown = showSection(prepared.scene, downLine, usableProcessorCount());
    const SectionFrame frame = sectionFrameOf(sectionWindowWidth, sectionWindowHeight, shown.picture.lengthKm,
                                              shown.picture.deepestKm, 1.0);
    const TimeWindow window = sectionWindowOf(shown.quakes, prepared.window);
    PickQuestion q;
    q.quakes = shown.picture.quakes.begin();
    q.quakeCount = shown.picture.quakes.size();
    q.firstIndex = q.pastFirst = window.firstIndex;
    q.endIndex = window.endIndex;
    q.depthScale = 1.0f;
    q.depthDivisor = static_cast<float>(-shown.picture.kmPerUnit);
    q.matrix = sectionSceneMatrix(frame, shown.picture.kmPerUnit);
    q.width = sectionWindowWidth;
    q.height = sectionWindowHeight;
    q.pointerX = 325.5;
    q.pointerY = 250.5;
    for (auto _ : state) benchmark::DoNotOptimize(pickQuake(q, usableProcessorCount()));
    state.counters["in band"] = static_cast<double>(q.quakeCount);
}

BENCHMARK(BM_FloorReadEveryPosition)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SectionFollowsNewLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SectionFollowsHalfWidth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickInMainWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickInSectionWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeFiles();
    return 0;
}
