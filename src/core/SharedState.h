// The process-wide records every subsystem reads and changes from the one GLUT thread.
#pragma once

#include <cstdint>

#include "core/CalendarDate.h"
#include "core/SceneRecords.h"

// Where the time window stands; its transitions belong to the playback subsystem.
enum class PlayState : int { Stopped = 0, Playing = 1, Paused = 2 };

// The loaded scene as drawing and playback read it; owned copies of the store's arrays.
struct SceneArrays {
    MapPoint* coastPoints = nullptr;
    int coastPointCount = 0;
    QuakeRecord* quakes = nullptr;
    int quakeCount = 0;
    CityRecord* cities = nullptr;
    int cityCount = 0;
    float depthDivisor = 0.0f;  // minus the magnitude of the store's depth span; deeper quakes draw lower
};

// The start-up view, which Home restores: no turn, no pan, this zoom and depth exaggeration.
constexpr float startZoom = 1.0f;
constexpr float startDepthScale = 8.0f;

// The steps of the keys and the drag, set at start-up and never changed.
constexpr float startZoomStep = 0.07f;       // zoom per A or Z
constexpr float startPanStep = 0.25f;        // pan per arrow key
constexpr float startDepthScaleStep = 0.3f;  // depth scale per X or S
constexpr float startDragGain = 0.4f;        // degrees per pixel of drag

// View parameters, their step sizes and the mouse anchor.
struct ViewSettings {
    float rotationX = 0.0f;  // degrees about the main view's x axis
    float rotationY = 0.0f;  // degrees about the main view's y axis
    float rotationZ = 0.0f;  // degrees; no view reads it
    float panX = 0.0f;
    float panY = 0.0f;
    float panZ = 0.0f;
    float zoom = 0.0f;
    float depthScale = 0.0f;
    float minMagnitude = 0.0f;
    float zoomStep = 0.0f;
    float panStep = 0.0f;
    float depthScaleStep = 0.0f;
    float dragGain = 0.0f;     // degrees per pixel of drag
    float dragAnchorX = 0.0f;  // window pixels
    float dragAnchorY = 0.0f;  // window pixels
};

// The stretch of the catalogue that is drawn: records firstIndex <= i < endIndex.
struct TimeWindow {
    int firstIndex = 0;
    int endIndex = 0;
    CalendarDate windowStart;
    CalendarDate windowEnd;
    PlayState playState = PlayState::Stopped;
};

// What a window's picture is drawn from, as far as it changes while the
// program runs (the scene arrays never do after start-up): the window's size
// and viewport, and the view and time-window values the window shows. The
// fixed views leave the main view's own fields (turn, pan, zoom, dates) at 0.
struct PictureState {
    int width = 0;  // window pixels
    int height = 0;
    int viewport[4] = {0, 0, 0, 0};
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    float panX = 0.0f;
    float panY = 0.0f;
    float panZ = 0.0f;
    float zoom = 0.0f;
    float depthScale = 0.0f;
    float minMagnitude = 0.0f;
    int firstIndex = 0;
    int endIndex = 0;
    int startYear = 0;
    int startMonth = 0;
    int startDay = 0;
    int endYear = 0;
    int endMonth = 0;
    int endDay = 0;
};

// A window's last picture, kept in a framebuffer object of the window's own GL
// context, with the state it was drawn from.
struct KeptPicture {
    bool kept = false;  // framebuffer holds the picture of state
    bool unusable = false;  // the context has no framebuffer objects: always redraw
    PictureState state;
    PictureState shown;  // the state of the picture last put on screen, kept or not
    bool drawAgain = false;  // the last frame had a new size or viewport: draw once more
    unsigned int framebuffer = 0;  // GL names, 0 until first made
    unsigned int colourBuffer = 0;
    int bufferWidth = 0;  // the colour buffer's size, pixels
    int bufferHeight = 0;
};

// The four windows' kept pictures, in the order of viewLayouts (main, top
// down, south, east). With redrawEveryFrame (TREMVIS_REDRAW_EVERY_FRAME at
// start-up) every frame draws the scene anew, as tests compare.
struct KeptPictures {
    KeptPicture windows[4];
    bool redrawEveryFrame = false;
};

extern SceneArrays sceneArrays;
extern ViewSettings viewSettings;
extern TimeWindow timeWindow;
extern KeptPictures keptPictures;

// Days by which CalendarDate::advance and retreat move a date, so every time-window
// step; start-up sets it once from the catalogue's span, at least 1.
extern int32_t dateStepDays;

// Sets dateStepDays.
void setDateStepDays(int32_t days);

// GLUT ids of the four windows, set once as each is created.
extern int mainWindow;
extern int topDownWindow;
extern int southWindow;
extern int eastWindow;

// Puts view's turns and pans to 0, its zoom to startZoom and its depth scale to
// startDepthScale; the minimum magnitude, the steps and the drag anchor stay.
void resetView(ViewSettings& view);

// Puts every process-wide variable back to its value before main runs
// (zeros, default dates, dateStepDays 1); frees nothing. Tests call it in SetUp.
void resetSharedState();
