// What a movie records: the pictures' layout and size, the view, and the walk of
// the time window from frame to frame, as pressing P in the viewer walks it.
#pragma once

#include <cstdint>
#include <optional>

#include "draw/Cameras.h"
#include "draw/MapLooks.h"
#include "draw/QuakeLooks.h"
#include "draw/TimelineDrawing.h"
#include "draw/SectionDrawing.h"
#include "draw/View.h"
#include "draw/ViewGeometry.h"
#include "draw/MapOverlay.h"
#include "movie/FrameOverlay.h"
#include "scene/CalendarDate.h"
#include "scene/Scene.h"
#include "scene/SceneRecords.h"
#include "scene/TimeWindowOps.h"

class CrossRasterizer;

// Which windows a frame shows: the main view alone, all four laid out as the
// viewer places them on the screen, one of the small views alone, drawn at the
// frame's size with its name, or the section (--section) alone or under the main view.
enum class MovieLayout { mainView, allViews, topDownView, southView, eastView, sectionView, mainAndSection };

// Whether a layout shows the section.
bool showsSection(MovieLayout layout);

// The window a layout of one view shows (a ViewIndex); -1 for allViews and the section's layouts.
int layoutView(MovieLayout layout);

// The time window's walk: its length, its step and the dates it starts from and
// stops at. The command line leaves the step 0 for the viewer's own (the
// catalogue's span / 1800, at least a day), which the run puts in before walking.
// A window of N days runs from its start date to the date N days later, both days
// included, as the viewer's 30-day window does: it shows N + 1 calendar days.
struct MovieWalk {
    int32_t windowDays = 30;
    bool windowGiven = false;  // windowDays was asked for, not the default
    int32_t stepDays = 0;  // at least 1 for the walk itself
    std::optional<CalendarDate> from;  // first window opens at the first record on or after it
    std::optional<CalendarDate> to;    // the last frame is the first whose window reaches it
};

// How the main view's camera moves over the movie: an orbit of the map about its
// vertical axis (over the whole movie, or a number of degrees each frame) and the
// pose the last frame reaches from the first's; what is not given stays put.
struct CameraPath {
    float orbitDegrees = 0.0f;  // positive: the map turns anticlockwise as seen from above
    bool orbitPerFrame = false;
    std::optional<float> endRotationX, endRotationY, endZoom;
};

// Whether path moves the camera at all.
bool cameraMoves(const CameraPath& path);

// The main view's turns, zoom and orbit in one frame.
struct FramePose {
    float rotationX, rotationY, zoom, orbitDegrees;
};

// The pose of frame (0 to total - 1) from start along path: turns and zoom straight
// from start to the end pose, the orbit in proportion (frame / (total - 1) of it,
// or frame times it per frame). Frame 0, and every frame of a path that does not
// move, is start itself.
FramePose framePose(const View& start, const CameraPath& path, int64_t frame, int64_t total);

// How a movie looks beyond the viewer's picture: the quakes' looks, what is laid
// over the frames, the first record a cumulative past counts from, and the camera's
// path from the movie's view.
struct MovieLooks {
    SceneLooks scene;
    OverlayContent overlay;
    int pastFrom = 0;
    CameraPath path;
    // How each fixed view frames the scene (by ViewIndex): the viewer's own unless --fit.
    ViewFrame frames[viewCount];
    // The map beside the scene: plate boundaries and the rest of draw/MapLooks.h.
    MapLooks map;
    // The timeline of the whole catalogue at the frame's width, for a strip under the
    // map; nullptr: none.
    const TimelineCatalogue* timeline = nullptr;
    // The section of --section, its line drawn on the main and top-down views and
    // its picture in the section's layouts; nullptr for none.
    const SectionShown* section = nullptr;
};

// A picture's size in pixels.
struct PictureSize {
    int width;
    int height;
};

// The frame of a layout: mainSize for one view alone; for all four windows their
// screen rectangle: the main window's right edge plus the column of small views, a
// gap of the column's own width right of it (870 wide), and down to the foot of the
// lowest view, rounded up to even rows for H.264 (656); for the main view and the
// section, mainSize with the section under it.
PictureSize layoutSize(MovieLayout layout, PictureSize mainSize);

// The movie's frame: layoutSize, with the timeline's strip (timelineStartHeight rows)
// under it when looks has one.
PictureSize movieFrameSize(MovieLayout layout, PictureSize mainSize, const MovieLooks& looks);
// The height of the section under a main view width pixels wide: the section
// window's own proportions, rounded to even rows.
int sectionHeightUnder(int width);

// Opens window over quakes for the first frame: the walk's window length from its
// start record, Playing. False when no record lies on or after walk.from.
bool openMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk);

// Moves window to the next frame's: one step of walk.stepDays forward. False when the recording is
// over: the window had already passed the last record, or had reached walk.to.
bool nextMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk);

// The number of frames the walk gives, from a copy of window as openMovieWindow left
// it, counted no further than limit + 1: a result above limit means "more than limit".
int64_t countMovieFrames(TimeWindow window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit);

// What a walk records: its frame count and its first and last windows.
struct MoviePlanFacts {
    int64_t frames;
    TimeWindow first;
    TimeWindow last;
};

// The walk from first, the window as openMovieWindow left it, to its last frame, or to
// frame limit + 1 when it has more than limit frames.
MoviePlanFacts planMovie(const TimeWindow& first, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit);

// Days the recording spans: from the first record on or after walk.from to the
// last record's date or walk.to, whichever is earlier (0 at least); -1 when no
// record lies on or after walk.from.
int32_t recordedSpanDays(const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk);

// A span shorter than the default window would give a single frame that shows it
// all; then, unless the window or the step was asked for, the walk becomes a
// one-day window stepping a day. True when it changed walk.
bool fitWalkToSpan(MovieWalk& walk, int32_t spanDays);

// Draws frame (of total) of layout into the current GL context, whose framebuffer
// is movieFrameSize(layout, mainSize, looks): scene through window, seen with view at
// the frame's pose along looks.path, the quakes under looks, and under the map the
// timeline's strip when looks has one. With a rasterizer, the crosses take its path
// (draw/RasterDrawing.h) in an offscreen context of that size: rasterised on a
// software renderer, the same pixels as immediate mode on Mesa 22.3's llvmpipe.
void drawMovieFrame(MovieLayout layout, PictureSize mainSize, const SceneArrays& scene, const View& view,
                    const TimeWindow& window, const MovieLooks& looks = MovieLooks{}, int64_t frame = 0,
                    int64_t total = 1, CrossRasterizer* rasterizer = nullptr);

// The room the title, stamp and legend are laid out in: the whole map of one view, the
// main window's place among four, so that they stay off the small views.
PictureSize overlayRoom(MovieLayout layout, PictureSize mainSize);

// Where the map's overlay of frame (of total), with the time window window, lies: the main
// view's rectangle (the whole frame of one view, the main window's place among four), its
// transformation at the frame's pose, the scene's centre, the main view's status band
// (drawn in GL, or under the readable looks its texts for the overlay) and the cities.
MapOverlayFrame movieMapFrame(MovieLayout layout, PictureSize mainSize, const SceneArrays& scene, const View& startView,
                              const TimeWindow& window, const MovieLooks& looks, int64_t frame, int64_t total);
