// The movie's fit: the pure fit of draw/SceneFit.h for the frames' shapes and poses.
#include "movie/MovieFraming.h"

#include "draw/Cameras.h"

void fitMovieViews(const SceneArrays& scene, MovieLayout layout, PictureSize mainSize, const CameraPath& path,
                   int64_t total, bool keepDepthScale, FitArea area, View& view, ViewFrame frames[viewCount]) {
    const SceneBounds bounds = sceneBounds(scene);
    if (!keepDepthScale) view.depthScale = fittedDepthScale(bounds, scene.depthDivisor);
    // Four windows keep the viewer's square sizes; one view alone has the frame's shape.
    const double aspect =
        layout == MovieLayout::allViews ? aspectRatio : static_cast<double>(mainSize.width) / mainSize.height;
    const FramePose first = framePose(view, path, 0, total);
    const FramePose last = framePose(view, path, total - 1, total);
    view = fittedMainView(bounds, scene.depthDivisor, view, aspect, area,
                          posesBetween({first.rotationX, first.rotationY, first.orbitDegrees},
                                       {last.rotationX, last.rotationY, last.orbitDegrees}));
    for (int fixed : {topDownView, southView, eastView})
        frames[fixed] = fittedFixedView(fixed, bounds, view.depthScale, scene.depthDivisor, aspect, fixedFitArea);
}
