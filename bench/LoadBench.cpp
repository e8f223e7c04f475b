// Load time of a large catalogue against the floor of merely reading the same file into memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scene/SceneStore.h"
#include "synth/SyntheticCatalogue.h"

namespace {

// Holds only the paths of the three files, in the order SceneStore::load takes them; the data
// stays on disk.
struct Catalogue {
    std::string landscape;
    std::string quakes;
    std::string cities;
};

// Writes the files once per quake count, into /tmp, and keeps them for the run.
const Catalogue& catalogueOf(int64_t quakeCount) {
    // A new entry can move the ones already in the vector, so a returned reference holds only
    // until another count is asked for. Each benchmark asks once, before its timed loop, so
    // writing the files is never timed.
    static std::vector<std::pair<int64_t, Catalogue>> made;
    for (const auto& entry : made) {
        if (entry.first == quakeCount) return entry.second;
    }
    // The process id keeps two runs at the same time apart. removeCatalogues builds the same names
    // again, so the two must change together.
    std::string stem = "/tmp/tremvis-bench-" + std::to_string(getpid()) + "-" + std::to_string(quakeCount);
    Catalogue catalogue{stem + "-landscape.txt", stem + "-quakes.txt", stem + "-cities.txt"};
    std::FILE* landscape = std::fopen(catalogue.landscape.c_str(), "w");
    // Three landscape points and one city are enough for a load, and leave the quakes as nearly
    // all of its work.
    std::fputs("lat,lon\n36,240\n37,241\n38,239\n", landscape);
    std::fclose(landscape);
    std::FILE* cities = std::fopen(catalogue.cities.c_str(), "w");
    std::fputs("lat,lon,name\n37.77,237.58,San Francisco\n", cities);
    std::fclose(cities);
    SynthSettings settings;
    settings.quakeCount = quakeCount;
    std::FILE* quakes = std::fopen(catalogue.quakes.c_str(), "w");
    writeSyntheticCatalogue(quakes, settings);
    std::fclose(quakes);
    made.emplace_back(quakeCount, catalogue);
    return made.back().second;
}

void removeCatalogues() {
    // These counts must match the Arg values registered below, or files of another size stay in
    // /tmp. A size that a filter left out has no files, and its failed removals are ignored.
    for (int64_t count : {int64_t{100000}, int64_t{1000000}}) {
        std::string stem = "/tmp/tremvis-bench-" + std::to_string(getpid()) + "-" + std::to_string(count);
        for (const char* suffix : {"-landscape.txt", "-quakes.txt", "-cities.txt"}) {
            std::remove((stem + suffix).c_str());
        }
    }
}

// The floor: the catalogue file read into one buffer of its size.
void readIntoMemory(benchmark::State& state) {
    const Catalogue& catalogue = catalogueOf(state.range(0));
    for (auto _ : state) {
        std::FILE* file = std::fopen(catalogue.quakes.c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        // The vector is zeroed before fread fills it, so each iteration pays for allocating and
        // first touching the memory as well as for the read.
        std::vector<char> bytes(static_cast<size_t>(size));
        size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The strictest floor: the same read into a buffer allocated and touched once, before the clock.
void readIntoWarmBuffer(benchmark::State& state) {
    const Catalogue& catalogue = catalogueOf(state.range(0));
    // Opened only to learn the size. Building the vector here writes zeros to all its pages, which
    // keeps allocation and page faults out of the loop.
    std::FILE* probe = std::fopen(catalogue.quakes.c_str(), "rb");
    std::fseek(probe, 0, SEEK_END);
    std::vector<char> bytes(static_cast<size_t>(std::ftell(probe)));
    std::fclose(probe);
    for (auto _ : state) {
        std::FILE* file = std::fopen(catalogue.quakes.c_str(), "rb");
        size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole load as start-up does it, console lines sent to /dev/null.
void loadScene(benchmark::State& state) {
    const Catalogue& catalogue = catalogueOf(state.range(0));
    // Keeps a second descriptor for the real stdout, so that it can be put back after each load.
    int console = dup(STDOUT_FILENO);
    int devNull = open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        // Text still buffered would go to whichever descriptor is current when it is flushed,
        // hence a flush before each of the two switches.
        std::fflush(stdout);
        dup2(devNull, STDOUT_FILENO);
        {
            // The inner scope destroys the store within the iteration, so freeing the scene is
            // timed too.
            SceneStore store;
            bool loaded = store.load(catalogue.landscape.c_str(), catalogue.quakes.c_str(), catalogue.cities.c_str());
            benchmark::DoNotOptimize(loaded);
            // SkipWithError does not leave the loop body, so stdout is still restored below before
            // the loop ends.
            if (store.quakeCount() != state.range(0)) state.SkipWithError("catalogue not loaded whole");
        }
        std::fflush(stdout);
        dup2(console, STDOUT_FILENO);
    }
    close(devNull);
    close(console);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(readIntoMemory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(readIntoWarmBuffer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadScene)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Leaves before any catalogue is written, so there is nothing to remove on this path.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeCatalogues();
    return 0;
}
