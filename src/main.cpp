// tremvis: load a landscape, a catalogue and a city list, then show them in four views.
#include "SharedState.h"
#include "Startup.h"
#include "Windows.h"
#include "draw/RasterDrawing.h"

int main(int argc, char** argv) {
    SceneStore store;
    bool depthRangeGiven = false;
    if (!takeLookOptions(argc, argv, sceneLooks, legendShown, depthRangeGiven)) return -1;
    if (!startUp(argc, argv, store)) return -1;
    if (!depthRangeGiven) catalogueDepthRange(sceneArrays.quakes, sceneArrays.quakeCount, sceneLooks);
    // Large catalogues are drawn on every processor the process may use.
    CrossRasterizer rasterizer(usableProcessorCount());
    crossRasterizer = &rasterizer;
    setUpWindows(argc, argv);
    shutDown();
    return 0;
}
