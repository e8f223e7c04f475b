// The fit on the viewer's records: the pure fit of draw/SceneFit.h, written into them.
#include "SceneFraming.h"

#include "SharedState.h"
#include "draw/Cameras.h"
#include "draw/SceneFit.h"

void fitViewsToScene() {
    const SceneBounds bounds = sceneBounds(sceneArrays);
    View view = viewSettings;
    view.depthScale = fittedDepthScale(bounds, sceneArrays.depthDivisor);
    // The viewer's projection keeps the aspect of its square windows whatever their size.
    view = fittedMainView(bounds, sceneArrays.depthDivisor, view, aspectRatio, mainFitArea);
    view.crossSize = startZoom / view.zoom;
    static_cast<View&>(viewSettings) = view;
    for (int fixed : {topDownView, southView, eastView})
        fixedViewFrames[fixed] =
            fittedFixedView(fixed, bounds, view.depthScale, sceneArrays.depthDivisor, aspectRatio, fixedFitArea);
    // From a world-sized zoom of 0.05 the additive step of 0.07 would be a leap past nothing.
    viewSettings.stepsInProportion = true;
}

void fitAtStartUp() {
    fitViewsToScene();
    homeView = viewSettings;
}
