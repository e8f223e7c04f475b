// The kept pictures: which state a picture shows, when it may be shown again,
// and the blits that keep and show it.
#define GL_GLEXT_PROTOTYPES 1
#include "draw/PictureCache.h"

#include "draw/QuakeLooks.h"
#include "draw/ViewGeometry.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

// sameState compares the bytes, so the record must be plain 32-bit fields and
// the note's characters, with nothing between them.
static_assert(std::is_trivially_copyable_v<PictureState>);
static_assert(sizeof(PictureState) == 26 * 4 + bandNoteSize, "PictureState must be its fields without padding");

static PictureState framedState(int width, int height, const int viewport[4]) {
    PictureState state;
    state.width = width;
    state.height = height;
    for (int i = 0; i < 4; ++i) state.viewport[i] = viewport[i];
    return state;
}

// The time window's two dates, which the status line shows.
static void setWindowDates(PictureState& state, const TimeWindow& window) {
    state.startYear = window.windowStart.year;
    state.startMonth = window.windowStart.month;
    state.startDay = window.windowStart.day;
    state.endYear = window.windowEnd.year;
    state.endMonth = window.windowEnd.month;
    state.endDay = window.windowEnd.day;
}

PictureState mainPictureState(const View& view, const TimeWindow& window, int width, int height,
                              const int viewport[4]) {
    PictureState state = framedState(width, height, viewport);
    state.view = view;
    state.firstIndex = window.firstIndex;
    state.endIndex = window.endIndex;
    setWindowDates(state, window);
    return state;
}

PictureState fixedPictureState(const View& view, const TimeWindow& window, int width, int height,
                               const int viewport[4]) {
    PictureState state = framedState(width, height, viewport);
    state.view.depthScale = view.depthScale;
    state.view.minMagnitude = view.minMagnitude;
    state.view.crossSize = view.crossSize;
    state.firstIndex = window.firstIndex;
    state.endIndex = window.endIndex;
    return state;
}

void addLooksToState(PictureState& state, const SceneLooks& looks, bool legend, const TimeWindow& window) {
    if (looksArePlain(looks) && !legend) return;
    state.looks = 1u | static_cast<uint32_t>(looks.colourBy) << 1 | static_cast<uint32_t>(looks.biggestOnTop) << 3 |
                  static_cast<uint32_t>(looks.labelsOnTop) << 4 | static_cast<uint32_t>(looks.cumulative) << 5 |
                  static_cast<uint32_t>(legend) << 6 | (static_cast<uint32_t>(looks.tailDays) & 0xFFFFu) << 8;
    if (looks.colourBy == ColourBy::age || looks.tailDays > 0) {
        setWindowDates(state, window);
    }
}

void addFrameToState(PictureState& state, const ViewFrame& frame) {
    if (frame.scale == 1.0f && frame.moveX == 0.0f && frame.moveY == 0.0f && frame.moveZ == 0.0f) return;
    state.view.zoom = frame.scale;
    state.view.panX = frame.moveX;
    state.view.panY = frame.moveY;
    state.view.panZ = frame.moveZ;
}

bool sameState(const PictureState& a, const PictureState& b) {
    return std::memcmp(&a, &b, sizeof(PictureState)) == 0;
}

bool showsKeptPicture(const KeptPicture& kept, const PictureState& state, bool redrawEveryFrame, bool rendering) {
    return !redrawEveryFrame && rendering && kept.kept && sameState(kept.state, state);
}

bool keepsPicture(const KeptPicture& kept, bool redrawEveryFrame, bool rendering) {
    return !redrawEveryFrame && rendering && !kept.unusable && !kept.drawAgain;
}

bool framebufferObjectsAvailable(const char* version, const char* extensions) {
    if (version == nullptr) return false;
    if (std::atoi(version) >= 3) return true;
    if (extensions == nullptr) return false;
    const char* name = "GL_ARB_framebuffer_object";
    const size_t length = std::strlen(name);
    for (const char* found = std::strstr(extensions, name); found != nullptr; found = std::strstr(found + 1, name)) {
        const bool startsWord = found == extensions || found[-1] == ' ';
        const bool endsWord = found[length] == '\0' || found[length] == ' ';
        if (startsWord && endsWord) return true;
    }
    return false;
}

bool redrawEveryFrameRequested(const char* value) {
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

// Makes kept's framebuffer object on first use and gives it a colour buffer
// of the window's size; false if the context cannot have one.
static bool prepareBuffer(KeptPicture& kept, int width, int height) {
    if (kept.framebuffer == 0) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (!framebufferObjectsAvailable(version, extensions)) return false;
        glGenFramebuffers(1, &kept.framebuffer);
        glGenRenderbuffers(1, &kept.colourBuffer);
    }
    if (kept.bufferWidth == width && kept.bufferHeight == height) return true;
    glBindRenderbuffer(GL_RENDERBUFFER, kept.colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, kept.colourBuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    kept.bufferWidth = complete ? width : 0;
    kept.bufferHeight = complete ? height : 0;
    return complete;
}

// A blit of the whole window between the window's back buffer and the kept
// picture, the same size at both ends, so every pixel is copied unchanged.
static void blitWindow(unsigned int readFramebuffer, unsigned int drawFramebuffer, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void keepPicture(KeptPicture& kept, const PictureState& state) {
    kept.kept = false;
    if (state.width <= 0 || state.height <= 0) return;
    if (!prepareBuffer(kept, state.width, state.height)) {
        kept.unusable = true;
        return;
    }
    glReadBuffer(GL_BACK);
    blitWindow(0, kept.framebuffer, state.width, state.height);
    kept.state = state;
    kept.kept = true;
}

void showKeptPicture(const KeptPicture& kept) {
    glDrawBuffer(GL_BACK);
    blitWindow(kept.framebuffer, 0, kept.state.width, kept.state.height);
}
