// --fit in a movie: the views framed around the whole scene for the frames' size and
// the camera's path, with a depth exaggeration made for the scene.
#pragma once

#include <cstdint>

#include "draw/SceneFit.h"
#include "movie/MoviePlan.h"

// view fitted (zoom, pan and, unless keepDepthScale, depth scale; its turns stay) so that
// the main view of a mainSize frame holds the scene inside area along the whole of path
// over total frames, and frames[] (by ViewIndex) so that each fixed view of layout holds
// it in its own frame.
void fitMovieViews(const SceneArrays& scene, MovieLayout layout, PictureSize mainSize, const CameraPath& path,
                   int64_t total, bool keepDepthScale, FitArea area, View& view, ViewFrame frames[viewCount]);
