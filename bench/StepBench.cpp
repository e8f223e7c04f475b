// The cost of one time-window step: it should follow the records that enter or leave
// the window, not the size of the catalogue. Catalogues of 10,000 and 1,000,000 records
// with 1, 10 or 100 records a day are walked with steps of one day, so every step
// takes in and lets go of about the same number of records whatever the catalogue size.
#include <benchmark/benchmark.h>

#include <memory>

#include "scene/TimeWindowOps.h"

namespace {

// One catalogue at a time, kept between the benchmarks' repetitions, and the window
// that walks it.
struct BenchCatalogue {
    std::unique_ptr<QuakeRecord[]> quakes;
    int count = 0;
    int perDay = 0;
};

BenchCatalogue catalogue;
TimeWindow window;

void useCatalogue(int count, int perDay) {
    if (catalogue.count != count || catalogue.perDay != perDay) {
        catalogue.quakes.reset(new QuakeRecord[count]);
        catalogue.count = count;
        catalogue.perDay = perDay;
        CalendarDate date;
        date.setDay(1000, 1, 1);
        for (int i = 0; i < count; ++i) {
            if (i > 0 && i % perDay == 0) date.advance(1);
            catalogue.quakes[i].date.set(date);
            catalogue.quakes[i].magnitude = 4.0f;
        }
    }
    window = TimeWindow();
}

// Puts the window, paused, over the 31 days from day number firstDay on, the way the
// steps would leave it there; O(1), so a new lap costs next to nothing in the timing.
void placeWindow(int firstDay) {
    const int perDay = catalogue.perDay;
    window.playState = PlayState::Paused;
    window.firstIndex = firstDay * perDay;
    const int end = (firstDay + 31) * perDay;
    window.endIndex = end < catalogue.count ? end : catalogue.count;
    window.windowStart.set(catalogue.quakes[window.firstIndex].date);
    window.windowEnd.set(window.windowStart);
    window.windowEnd.advanceMonth();
}

int lastFirstDay() {
    return catalogue.count / catalogue.perDay - 31;
}

void BM_StepForward(benchmark::State& state) {
    useCatalogue(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    placeWindow(0);
    for (auto _ : state) {
        stepForward(window, catalogue.quakes.get(), catalogue.count, 1);
        if (window.endIndex >= catalogue.count) placeWindow(0);
        benchmark::DoNotOptimize(window.firstIndex);
        benchmark::DoNotOptimize(window.endIndex);
    }
}

void BM_StepBack(benchmark::State& state) {
    useCatalogue(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    placeWindow(lastFirstDay());
    for (auto _ : state) {
        stepBack(window, catalogue.quakes.get(), catalogue.count, 1);
        if (window.firstIndex <= 0) placeWindow(lastFirstDay());
        benchmark::DoNotOptimize(window.firstIndex);
        benchmark::DoNotOptimize(window.endIndex);
    }
}

void catalogueSizes(benchmark::internal::Benchmark* bench) {
    for (int count : {10000, 1000000}) {
        for (int perDay : {1, 10, 100}) bench->Args({count, perDay});
    }
    bench->ArgNames({"records", "perDay"});
}

BENCHMARK(BM_StepForward)->Apply(catalogueSizes);
BENCHMARK(BM_StepBack)->Apply(catalogueSizes);

}  // namespace

BENCHMARK_MAIN();
