// The movie's fit: the pure fit of draw/SceneFit.h for the frames' shapes and poses.
#include "movie/MovieFraming.h"

#include <algorithm>

#include "draw/Cameras.h"
#include "draw/MapOverlay.h"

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
    // The crosses keep the size on screen they have in the start-up view.
    view.crossSize = startZoom / view.zoom;
    for (int fixed : {topDownView, southView, eastView})
        frames[fixed] = fittedFixedView(fixed, bounds, view.depthScale, scene.depthDivisor, aspect, fixedFitArea);
}

FitArea movieFitArea(const MovieLooks& looks, MovieLayout layout, PictureSize mainSize) {
    FitArea area = mainFitArea;
    const PictureSize room = overlayRoom(layout, mainSize);
    const OverlayContent& content = looks.overlay;
    if (!content.title.empty() || !content.subtitle.empty() || content.dateStamp) {
        OverlayContent top = content;
        top.legend = false;
        const FrameOverlay overlay(top, room.width, room.height);
        const OverlayPlaces& places = overlay.places();
        int bottom = 0;
        for (const PixelRect& rect : {places.title, places.subtitle, places.stamp})
            if (rect.width > 0) bottom = std::max(bottom, rect.top + rect.height);
        const int margin = overlaySizes(room.height).margin / 2;
        area.top = std::min(area.top, 1.0 - static_cast<double>(bottom + margin) / room.height);
    }
    const MapOverlaySizes sizes = mapOverlaySizes(room.height);
    // Without a status line the foot is as clear as the sides.
    if (!looks.map.statusLine) {
        area.bottom = area.left;
    } else if (looks.map.readable) {
        const int band = sizes.status * 3 / 2 + sizes.margin / 2;
        area.bottom = std::max(area.bottom, static_cast<double>(band) / room.height);
    }
    return area;
}
