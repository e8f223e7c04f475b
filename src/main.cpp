// tremvis: load a landscape, a catalogue and a city list, then show them in four views.
#include "MapChoices.h"
#include "SectionWindow.h"
#include "SharedState.h"
#include "Startup.h"
#include "TimeControls.h"
#include "WindowTarget.h"
#include "Windows.h"
#include "draw/RasterDrawing.h"

int main(int argc, char** argv) {
    SceneStore store;
    SharedChoices choices;
    if (!takeSharedOptions(argc, argv, choices)) return -1;
    sceneLooks = choices.looks;
    legendShown = choices.legend;
    if (!startUp(argc, argv, store)) return -1;
    if (!startMapLooks(choices)) return -1;
    if (!applyTimeChoices(choices)) return -1;
    if (!choices.depthRangeGiven) robustDepthRange(sceneArrays.quakes, sceneArrays.quakeCount, sceneLooks);
    if (choices.section) openSection(*choices.section);
    // The crosses are rasterised on every processor the process may use, or
    // drawn from vertex buffers on a hardware driver.
    CrossRasterizer rasterizer(usableProcessorCount(), fewestRasterizedCrosses, drawingChoiceOfEnvironment());
    rasterizer.reportTo(reportDrawing);
    crossRasterizer = &rasterizer;
    setUpWindows(argc, argv);
    shutDown();
    return 0;
}
