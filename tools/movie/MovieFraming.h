// --fit in a movie: the views framed around the whole scene for the frames' size and
// the camera's path, with a depth exaggeration made for the scene.
#pragma once

#include <cstdint>

#include "draw/SceneFit.h"
#include "movie/MoviePlan.h"

// view fitted (zoom, pan, crosses' size and, unless keepDepthScale, depth scale; its turns
// stay) so that
// the main view of a mainSize frame holds the scene inside area along the whole of path
// over total frames, and frames[] (by ViewIndex) so that each fixed view of layout holds
// it in its own frame.
// The part of the main view a fit fills: mainFitArea, less the rows the title, subtitle
// and date stamp take at the top and, under the readable looks, the status line's at the
// foot (none without it).
FitArea movieFitArea(const MovieLooks& looks, MovieLayout layout, PictureSize mainSize);

void fitMovieViews(const SceneArrays& scene, MovieLayout layout, PictureSize mainSize, const CameraPath& path,
                   int64_t total, bool keepDepthScale, FitArea area, View& view, ViewFrame frames[viewCount]);
