// The frames of a movie: the viewer's own time-window operations and frame
// pieces, driven by the recording instead of the keys and the timer.
#include "movie/MoviePlan.h"

#include <GL/gl.h>

#include "draw/Cameras.h"
#include "draw/FramePieces.h"
#include "draw/TimelineDrawing.h"
#include "scene/TimeWindowMoves.h"
#include "scene/TimeWindowOps.h"

int layoutView(MovieLayout layout) {
    switch (layout) {
        case MovieLayout::mainView: return mainView;
        case MovieLayout::topDownView: return topDownView;
        case MovieLayout::southView: return southView;
        case MovieLayout::eastView: return eastView;
        case MovieLayout::allViews:
        case MovieLayout::sectionView:
        case MovieLayout::mainAndSection: break;
    }
    return -1;
}

bool showsSection(MovieLayout layout) {
    return layout == MovieLayout::sectionView || layout == MovieLayout::mainAndSection;
}

int sectionHeightUnder(int width) {
    return (width * sectionWindowHeight / sectionWindowWidth + 1) / 2 * 2;
}

bool cameraMoves(const CameraPath& path) {
    return path.orbitDegrees != 0.0f || path.endRotationX || path.endRotationY || path.endZoom;
}

FramePose framePose(const View& start, const CameraPath& path, int64_t frame, int64_t total) {
    FramePose pose{start.rotationX, start.rotationY, start.zoom, 0.0f};
    if (frame <= 0 || !cameraMoves(path)) return pose;
    const double t = total > 1 ? static_cast<double>(frame) / static_cast<double>(total - 1) : 0.0;
    const auto along = [t](float from, const std::optional<float>& to) {
        return to ? static_cast<float>(from + (*to - from) * t) : from;
    };
    pose.rotationX = along(start.rotationX, path.endRotationX);
    pose.rotationY = along(start.rotationY, path.endRotationY);
    pose.zoom = along(start.zoom, path.endZoom);
    pose.orbitDegrees = static_cast<float>(path.orbitPerFrame ? path.orbitDegrees * static_cast<double>(frame)
                                                              : path.orbitDegrees * t);
    return pose;
}

PictureSize layoutSize(MovieLayout layout, PictureSize mainSize) {
    if (layout == MovieLayout::mainAndSection) return {mainSize.width, mainSize.height + sectionHeightUnder(mainSize.width)};
    if (layout != MovieLayout::allViews) return mainSize;
    int right = 0, bottom = 0;
    for (const ViewLayout& view : viewLayouts) {
        if (view.x + view.width > right) right = view.x + view.width;
        if (view.y + view.height > bottom) bottom = view.y + view.height;
    }
    const int gap = viewLayouts[topDownView].x - viewLayouts[mainView].width;
    return {right + gap, (bottom + 1) / 2 * 2};
}

bool openMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk) {
    resetWindow(window, quakes, quakeCount);
    if (walk.from) {
        window.firstIndex = firstRecordOnOrAfter(quakes, quakeCount, *walk.from);
        if (window.firstIndex >= quakeCount) return false;
    }
    // P on the whole catalogue: the walk's window at the first record, Playing.
    play(window, quakes, quakeCount, walk.windowDays);
    return window.playState == PlayState::Playing;
}

bool nextMovieWindow(TimeWindow& window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk) {
    if (walk.to && !window.windowEnd.isBefore(*walk.to)) return false;
    stepForward(window, quakes, quakeCount, walk.stepDays);
    return window.playState == PlayState::Playing;
}

int64_t countMovieFrames(TimeWindow window, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit) {
    return planMovie(window, quakes, quakeCount, walk, limit).frames;
}

MoviePlanFacts planMovie(const TimeWindow& first, const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk,
                         int64_t limit) {
    MoviePlanFacts facts{1, first, first};
    while (facts.frames <= limit && nextMovieWindow(facts.last, quakes, quakeCount, walk)) ++facts.frames;
    return facts;
}

int32_t recordedSpanDays(const QuakeRecord* quakes, int quakeCount, const MovieWalk& walk) {
    int first = 0;
    if (walk.from)
        while (first < quakeCount && quakes[first].date.isBefore(*walk.from)) ++first;
    if (first >= quakeCount) return -1;
    CalendarDate end;
    end.set(quakes[quakeCount - 1].date);
    if (walk.to && walk.to->isBefore(end)) end.set(*walk.to);
    const int32_t days = daySpan(quakes[first].date, end);
    return days < 0 ? 0 : days;
}

bool fitWalkToSpan(MovieWalk& walk, int32_t spanDays) {
    if (walk.windowGiven || walk.stepDays > 0 || spanDays < 0 || spanDays >= walk.windowDays) return false;
    walk.windowDays = 1;
    walk.stepDays = 1;
    return true;
}

// One window's picture in its own rectangle of the frame (x, y from the top
// left, as on the screen); the scissor keeps labels that run past the window's
// edge off its neighbours, as the window's own edge does on the screen.
static void drawViewAt(int viewIndex, int x, int y, int width, int height, int frameHeight, const SceneArrays& scene,
                       const View& view, const TimeWindow& window, const PictureOptions& options) {
    glViewport(x, frameHeight - y - height, width, height);
    glScissor(x, frameHeight - y - height, width, height);
    clearFrame();
    if (viewIndex == mainView) {
        drawMainPicture(scene, view, window, options);
    } else {
        drawFixedPicture(viewIndex, scene, view, window, options);
    }
}

// The section's line over a view just drawn, as the viewer draws it while a section is open.
static void drawSectionLineOver(int viewIndex, const View& view, const TimeWindow& window,
                                const PictureOptions& options, const MovieLooks& looks) {
    if (looks.section == nullptr) return;
    if (viewIndex == mainView)
        drawOutlineOverMainPicture(looks.section->outline, view, window, options.label, options.aspect,
                                   options.orbitDegrees);
    if (viewIndex == topDownView) drawOutlineOverTopDownPicture(looks.section->outline, options.frame, options.aspect);
}

// The section's picture in the viewport (x, y from the top left) of a frame frameHeight rows high.
static void drawSectionAt(int y, PictureSize size, int frameHeight, const View& view, const TimeWindow& window,
                          const MovieLooks& looks, const PictureOptions& options) {
    const SectionShown& section = *looks.section;
    glViewport(0, frameHeight - y - size.height, size.width, size.height);
    glScissor(0, frameHeight - y - size.height, size.width, size.height);
    clearFrame();
    const SectionFrame frame =
        sectionFrameOf(size.width, size.height, section.picture.lengthKm, section.picture.deepestKm, 1.0);
    const TimeWindow shown = sectionWindowOf(section.quakes, window);
    const int pastFrom = sectionRangeOf(section.quakes, looks.pastFrom, looks.pastFrom).first;
    drawSectionPicture(section.picture, frame, view, shown, options.looks, pastFrom, options.rasterizer,
                       &options.target);
}

PictureSize movieFrameSize(MovieLayout layout, PictureSize mainSize, const MovieLooks& looks) {
    PictureSize size = layoutSize(layout, mainSize);
    if (looks.timeline != nullptr) size.height += timelineStartHeight;
    return size;
}

// The map's frame: the layout's, at the top of the movie's frame, frameHeight rows.
static void drawMapFrame(MovieLayout layout, PictureSize mainSize, int frameHeight, const SceneArrays& scene,
                         const View& view, const TimeWindow& window, const MovieLooks& looks,
                         const PictureOptions& mapOptions) {
    const PictureSize size = layoutSize(layout, mainSize);
    PictureOptions options = mapOptions;
    if (showsSection(layout)) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        int sectionTop = 0;
        if (layout == MovieLayout::mainAndSection) {
            options.aspect = static_cast<double>(mainSize.width) / mainSize.height;
            drawViewAt(mainView, 0, 0, mainSize.width, mainSize.height, frameHeight, scene, view, window, options);
            drawSectionLineOver(mainView, view, window, options, looks);
            sectionTop = mainSize.height;
        }
        drawSectionAt(sectionTop, {size.width, size.height - sectionTop}, frameHeight, view, window, looks, options);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    if (layout != MovieLayout::allViews) {
        options.aspect = static_cast<double>(size.width) / size.height;
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, frameHeight - size.height, size.width, size.height);
        clearFrame();
        if (layout == MovieLayout::mainView) {
            drawMainPicture(scene, view, window, options);
        } else {
            options.frame = looks.frames[layoutView(layout)];
            options.overlaid = true;
            drawFixedPicture(layoutView(layout), scene, view, window, options);
        }
        drawSectionLineOver(layoutView(layout), view, window, options, looks);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    for (int viewIndex = 0; viewIndex < viewCount; ++viewIndex) {
        const ViewLayout& place = viewLayouts[viewIndex];
        options.frame = looks.frames[viewIndex];
        drawViewAt(viewIndex, place.x, place.y, place.width, place.height, frameHeight, scene, view, window, options);
        drawSectionLineOver(viewIndex, view, window, options, looks);
    }
    glDisable(GL_SCISSOR_TEST);
}

void drawMovieFrame(MovieLayout layout, PictureSize mainSize, const SceneArrays& scene, const View& startView,
                    const TimeWindow& window, const MovieLooks& looks, int64_t frame, int64_t total,
                    CrossRasterizer* rasterizer) {
    const PictureSize size = movieFrameSize(layout, mainSize, looks);
    PictureOptions options;
    options.label = MagnitudeLabel::asFiltered;
    // Plain looks go the viewer's own way, so such frames are its pictures.
    if (!looksArePlain(looks.scene)) options.looks = &looks.scene;
    if (!mapLooksArePlain(looks.map)) options.map = &looks.map;
    options.pastFrom = looks.pastFrom;
    options.rasterizer = rasterizer;
    options.target = DrawingTarget{ContextKind::offscreen, 0, size.width, size.height};
    View view = startView;
    if (cameraMoves(looks.path)) {
        const FramePose pose = framePose(startView, looks.path, frame, total);
        view.rotationX = pose.rotationX;
        view.rotationY = pose.rotationY;
        view.zoom = pose.zoom;
        options.orbitDegrees = pose.orbitDegrees;
    }
    drawMapFrame(layout, mainSize, size.height, scene, view, window, looks, options);
    if (looks.timeline == nullptr) return;
    // The strip under the map: the viewer's Timeline window at the frame's width, the
    // map's clear having left it black.
    glViewport(0, 0, looks.timeline->layout.width, looks.timeline->layout.height);
    drawTimeline(*looks.timeline, scene, window, view.minMagnitude);
}

MapOverlayFrame movieMapFrame(MovieLayout layout, PictureSize mainSize, const SceneArrays& scene, const View& startView,
                              const TimeWindow& window, const MovieLooks& looks, int64_t frame, int64_t total) {
    MapOverlayFrame place;
    place.centreX = scene.centreX;
    place.centreY = scene.centreY;
    View view = startView;
    float orbit = 0.0f;
    if (cameraMoves(looks.path)) {
        const FramePose pose = framePose(startView, looks.path, frame, total);
        view.rotationX = pose.rotationX;
        view.rotationY = pose.rotationY;
        view.zoom = pose.zoom;
        orbit = pose.orbitDegrees;
    }
    // Four windows lay the map's overlay over the main one, in the viewer's place for it.
    const ViewLayout& main = viewLayouts[mainView];
    const PictureSize size = layout == MovieLayout::allViews ? PictureSize{main.width, main.height} : mainSize;
    const double aspect = static_cast<double>(size.width) / size.height;
    place.view = {0, 0, size.width, size.height};
    const int shown = layout == MovieLayout::allViews ? mainView : layoutView(layout);
    place.transform = shown == mainView ? mainViewMatrix(view, orbit, aspect)
                                        : fixedViewMatrix(shown, looks.frames[shown], aspect);
    if (looks.map.readable) {
        place.cities = scene.cities;
        place.cityCount = scene.cityCount;
    }
    if (shown == mainView && looks.map.statusLine) {
        if (!looks.map.readable) {
            place.statusRows = statusBandRows(size.height, aspect);
        } else {
            StatusTexts texts;
            formStatusTexts(texts, view.minMagnitude, window.windowStart.text(), window.windowEnd.text(),
                            MagnitudeLabel::asFiltered);
            place.statusLeft = texts.magnitudeText;
            place.statusRight = texts.dateText;
        }
    }
    return place;
}

PictureSize overlayRoom(MovieLayout layout, PictureSize mainSize) {
    if (layout != MovieLayout::allViews) return layoutSize(layout, mainSize);
    return {viewLayouts[mainView].width, viewLayouts[mainView].height};
}
