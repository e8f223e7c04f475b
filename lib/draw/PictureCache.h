// Each window keeps its last picture with the state it was drawn from, and
// shows it again for as long as that state holds: the decisions as plain
// functions, and the two GL copies between the back buffer and the kept picture.
#pragma once

#include <cstdint>

#include "draw/BandNote.h"
#include "draw/View.h"
#include "scene/TimeWindowOps.h"

// What a window's picture is drawn from, as far as it changes while the
// program runs (the scene arrays never do after start-up): the window's size
// and viewport, and the view and time-window values the window shows. The
// fixed views leave the main view's own fields (turn, pan, zoom, dates) at 0.
struct PictureState {
    int width = 0;  // window pixels
    int height = 0;
    int viewport[4] = {0, 0, 0, 0};
    View view;
    int firstIndex = 0;
    int endIndex = 0;
    int startYear = 0;
    int startMonth = 0;
    int startDay = 0;
    int endYear = 0;
    int endMonth = 0;
    int endDay = 0;
    // The looks the picture was drawn with (0: the viewer's own), and for the fixed
    // views under looks that change with the dates, the dates as well.
    uint32_t looks = 0;
    // What the viewer lays over the picture beyond the scene (a section's line, a
    // list, a record): a number that changes with it, 0 for nothing; and the
    // record whose cross is ringed, plus 1 (0 for none).
    uint32_t marks = 0;
    uint32_t ringed = 0;
    // The main window's note of the time controls (draw/BandNote.h); empty elsewhere.
    char bandNote[bandNoteSize] = {};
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

// The main window's picture state: its size and viewport, the turn, pan, zoom
// and depth scale, the minimum magnitude, the time window's indices and both
// dates (the status line shows them). viewport: x, y, width, height.
PictureState mainPictureState(const View& view, const TimeWindow& window, int width, int height,
                              const int viewport[4]);

// A fixed view's picture state: its size and viewport, the depth scale, the
// minimum magnitude and the time window's indices; everything else 0.
PictureState fixedPictureState(const View& view, const TimeWindow& window, int width, int height,
                               const int viewport[4]);

struct SceneLooks;

// Puts looks (and a legend) into state, so a picture drawn with other looks is never
// taken for it: state.looks stays 0 for the viewer's own picture; looks that change
// with the dates (age colours, a tail) give a fixed view's state the window's dates.
void addLooksToState(PictureState& state, const SceneLooks& looks, bool legend, const TimeWindow& window);

struct ViewFrame;

// Puts a fixed view's frame (draw/ViewGeometry.h) into its state's otherwise unused zoom
// and pans, so that a fit draws the fixed views again; the viewer's own frame leaves
// the state as it was.
void addFrameToState(PictureState& state, const ViewFrame& frame);

// Whether two states are equal field by field, bit for bit: -0 and 0 differ
// (a turn of -0 degrees need not round like one of 0), a NaN equals itself.
bool sameState(const PictureState& a, const PictureState& b);

// Whether a display routine puts the kept picture on screen instead of
// drawing: a picture is kept, of this very state, the cache is not switched off,
// and GL is rendering (feedback and selection need the primitives themselves).
bool showsKeptPicture(const KeptPicture& kept, const PictureState& state, bool redrawEveryFrame, bool rendering);

// Whether a picture just drawn is kept: the cache is on, GL was rendering, the
// context can hold one, and the frame is not the first of a new size or viewport
// (drawAgain): that one may have been drawn into a buffer of the old size, cut
// off at its edge, and kept it would be shown again until the state changes.
bool keepsPicture(const KeptPicture& kept, bool redrawEveryFrame, bool rendering);

// Whether a GL context of this version string ("4.5 (Compatibility Profile)
// Mesa ...") and extension list has framebuffer objects with blits: version 3
// or later, or GL_ARB_framebuffer_object. Null strings give false.
bool framebufferObjectsAvailable(const char* version, const char* extensions);

// Whether a value of TREMVIS_REDRAW_EVERY_FRAME switches the cache off: set,
// not empty and not "0". nullptr (unset) keeps it on.
bool redrawEveryFrameRequested(const char* value);

// Copies the current window's back buffer into kept (made or resized to
// state's window size first) and records state; marks kept unusable, and
// keeps nothing, if the context cannot hold a framebuffer object.
void keepPicture(KeptPicture& kept, const PictureState& state);

// Copies kept's picture into the current window's back buffer, pixel for pixel.
void showKeptPicture(const KeptPicture& kept);
