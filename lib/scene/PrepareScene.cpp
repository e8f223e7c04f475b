// Preparing a scene: the load, the arrays handed over as they are, the window and its step.
#include "scene/PrepareScene.h"

#include <cmath>
#include <string>

#include "scene/Console.h"

namespace {

// One step of the time window per 1800th of the catalogue's span; at least a
// day, so that playback always moves, whatever the span or the record order.
constexpr int32_t stepsPerCatalogueSpan = 1800;

}  // namespace

float depthDivisorFor(float depthSpan) {
    // The span is the sum of the depth extremes, negative when heights above sea
    // level outweigh the deepest quake; its magnitude keeps deeper quakes lower.
    return -std::fabs(depthSpan);
}

int32_t dayStepFor(const CalendarDate& start, const CalendarDate& end) {
    const int32_t step = daySpanOver(start, end, stepsPerCatalogueSpan);
    return step < 1 ? 1 : step;
}

SceneOutcome prepareScene(const ScenePaths& paths, SceneStore& store, PreparedScene& prepared, std::FILE* console) {
    if (!store.load(paths.landscape, paths.quakes, paths.cities, console)) return SceneOutcome::notRead;
    if (store.quakeCount() == 0) {
        std::string message = std::string("The earthquake file \"") + paths.quakes +
                              "\" holds no earthquake with a magnitude above 0";
        printLine(console, message.c_str());
        return SceneOutcome::noQuakes;
    }

    // The scene reads the store's own arrays: a catalogue of millions of quakes is
    // held once, not once by the loader and again by the scene.
    SceneArrays& scene = prepared.scene;
    scene.coastPoints = store.coastPointRecords();
    scene.coastPointCount = store.coastPointCount();
    scene.quakes = store.quakeRecords();
    scene.quakeCount = store.quakeCount();
    scene.cities = store.cityRecords();
    scene.cityCount = store.cityCount();
    scene.depthDivisor = depthDivisorFor(store.depthSpan());
    scene.centreX = store.centreX();
    scene.centreY = store.centreY();

    // The whole-catalogue window, exactly as the O key leaves it.
    prepared.window = TimeWindow();
    resetWindow(prepared.window, scene.quakes, scene.quakeCount);
    prepared.stepDays = dayStepFor(prepared.window.windowStart, prepared.window.windowEnd);
    return SceneOutcome::ready;
}
