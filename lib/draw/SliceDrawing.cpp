// Lines drawn with no blending and no depth test come out of llvmpipe the same
// whichever context draws them, and where crosses overlap the last one drawn
// wins. So the catalogue can be cut into consecutive slices, each drawn alone on
// a transparent black picture, and the slices laid over each other in catalogue
// order: every pixel takes the last slice that drew it, which holds the last
// cross over it. Each slice is drawn by Mesa on a thread of its own, so the
// per-line work that one context does on one core is spread over them all.
#include "draw/SliceDrawing.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <sched.h>

#include <algorithm>
#include <cstring>

struct SliceDrawer::Slice {
    int index = 0;
    std::thread thread;
    std::vector<uint8_t> pixels;  // this slice's picture, bottom row first
    bool ok = false;
    uint64_t seen = 0;  // the last job this slice took
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
};

int usableProcessorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

int sliceCountFor(int processors) {
    return processors <= 2 ? 1 : std::min(processors, 16);
}

SliceDrawer::SliceDrawer(int sliceCount, int fewestCrosses) : sliceCount(sliceCount), fewestCrosses(fewestCrosses) {}

SliceDrawer::~SliceDrawer() {
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    wake.notify_all();
    for (auto& slice : workers) {
        if (slice->thread.joinable()) slice->thread.join();
    }
}

// A compatibility context on Mesa's surfaceless platform with an 8-bit RGBA
// pbuffer: alpha tells a drawn pixel from the background whatever its colour.
static bool makeContext(EGLDisplay& display, EGLConfig& config, EGLContext& context) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return false;
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    // The API is a thread's own setting in EGL.
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count < 1) return false;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, attributes, configs.data(), count, &count);
    config = nullptr;
    // Exactly 8 bits a channel, as the windows hold: deeper colour rounds otherwise.
    for (EGLConfig candidate : configs) {
        EGLint red = 0, green = 0, blue = 0, alpha = 0;
        eglGetConfigAttrib(display, candidate, EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, candidate, EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(display, candidate, EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(display, candidate, EGL_ALPHA_SIZE, &alpha);
        if (red == 8 && green == 8 && blue == 8 && alpha == 8) {
            config = candidate;
            break;
        }
    }
    if (config == nullptr) return false;
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    return context != EGL_NO_CONTEXT;
}

// The slice's pbuffer at the picture's size, made current.
static bool prepareSurface(EGLDisplay display, EGLConfig config, EGLContext context, EGLSurface& surface,
                           int& surfaceWidth, int& surfaceHeight, int width, int height) {
    if (surface != EGL_NO_SURFACE && surfaceWidth == width && surfaceHeight == height) return true;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, attributes);
    if (surface == EGL_NO_SURFACE) return false;
    surfaceWidth = width;
    surfaceHeight = height;
    return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
}

// Crosses a slice draws between two waits for its rasteriser.
static constexpr int crossesPerPiece = 65536;

// One slice of the job: the same GL calls as the immediate-mode drawing, on a
// transparent black picture, read back whole.
static void drawSlice(const CrossJob& job, QuakeRange slice, std::vector<uint8_t>& pixels) {
    glViewport(job.viewport[0], job.viewport[1], job.viewport[2], job.viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(job.projection);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A context keeps the vertices of every cross it is given (some 170 bytes a
    // cross) until its rasteriser has drawn them, and every slice's context fills
    // at once: drawn in pieces, each finished before the next, a slice holds one
    // piece's vertices instead of all of its own.
    for (int first = slice.first; first < slice.end; first += crossesPerPiece) {
        const int end = slice.end - first > crossesPerPiece ? first + crossesPerPiece : slice.end;
        drawCrosses(job.quakes, QuakeRange{first, end}, job.minMagnitude, job.depthScale, job.depthDivisor);
        glFinish();
    }
    pixels.resize(static_cast<size_t>(job.width) * job.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, job.width, job.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

// Slice i of n of a range, by record index: consecutive, together the whole.
static QuakeRange sliceOf(QuakeRange range, int i, int n) {
    const int64_t count = range.end > range.first ? range.end - range.first : 0;
    return QuakeRange{range.first + static_cast<int>(count * i / n), range.first + static_cast<int>(count * (i + 1) / n)};
}

void SliceDrawer::runSlice(Slice& slice) {
    const bool made = makeContext(slice.display, slice.config, slice.context);
    for (;;) {
        const CrossJob* job = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [&] { return ending || generation != slice.seen; });
            if (ending) break;
            slice.seen = generation;
            job = current;
        }
        slice.ok = made && prepareSurface(slice.display, slice.config, slice.context, slice.surface,
                                          slice.surfaceWidth, slice.surfaceHeight, job->width, job->height);
        if (slice.ok) drawSlice(*job, sliceOf(job->range, slice.index, sliceCount), slice.pixels);
        {
            std::lock_guard<std::mutex> guard(lock);
            --pending;
        }
        finished.notify_one();
    }
    if (slice.display != EGL_NO_DISPLAY) {
        eglMakeCurrent(slice.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (slice.surface != EGL_NO_SURFACE) eglDestroySurface(slice.display, slice.surface);
        if (slice.context != EGL_NO_CONTEXT) eglDestroyContext(slice.display, slice.context);
    }
    eglReleaseThread();
}

const uint8_t* SliceDrawer::drawCrosses(const CrossJob& job) {
    if (sliceCount <= 1 || failed || job.width <= 0 || job.height <= 0) return nullptr;
    if (workers.empty()) {
        for (int i = 0; i < sliceCount; ++i) {
            workers.push_back(std::make_unique<Slice>());
            workers.back()->index = i;
        }
        for (auto& slice : workers) slice->thread = std::thread(&SliceDrawer::runSlice, this, std::ref(*slice));
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        current = &job;
        pending = sliceCount;
        ++generation;
        wake.notify_all();
        finished.wait(guard, [&] { return pending == 0; });
        current = nullptr;
    }
    for (const auto& slice : workers) {
        if (!slice->ok) {
            // A thread without a context never gets one later: draw as before from now on.
            failed = true;
            return nullptr;
        }
    }
    const size_t pixelCount = static_cast<size_t>(job.width) * job.height;
    picture.assign(workers[0]->pixels.begin(), workers[0]->pixels.end());
    uint32_t* out = reinterpret_cast<uint32_t*>(picture.data());
    for (size_t s = 1; s < workers.size(); ++s) {
        const uint8_t* in = workers[s]->pixels.data();
        for (size_t p = 0; p < pixelCount; ++p) {
            if (in[4 * p + 3] != 0) std::memcpy(out + p, in + 4 * p, 4);
        }
    }
    ++drawn;
    return picture.data();
}

bool drawCrossesInSlices(SliceDrawer& drawer, const QuakeRecord* quakes, QuakeRange range, float minMagnitude,
                         float depthScale, float depthDivisor) {
    CrossJob job;
    job.quakes = quakes;
    job.range = range;
    job.minMagnitude = minMagnitude;
    job.depthScale = depthScale;
    job.depthDivisor = depthDivisor;
    glGetFloatv(GL_PROJECTION_MATRIX, job.projection);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint matrixMode = 0, renderMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    // The slices load the projection and leave the model-view matrix the
    // identity, as every picture of this program does; anything else, and
    // feedback or selection, which need the primitives themselves, draws as before.
    if (matrixMode != GL_PROJECTION || renderMode != GL_RENDER || viewport[0] < 0 || viewport[1] < 0) return false;
    std::copy(viewport, viewport + 4, job.viewport);
    // The picture reaches from the window's corner over the whole viewport, so
    // it holds every pixel a cross can reach.
    job.width = viewport[0] + viewport[2];
    job.height = viewport[1] + viewport[3];
    const uint8_t* picture = drawer.drawCrosses(job);
    if (picture == nullptr) return false;
    // Only the cross pixels are written: alpha 0 elsewhere fails the test, and
    // the pixels under them keep what the frame held.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
    glWindowPos2i(0, 0);
    glDrawPixels(job.width, job.height, GL_RGBA, GL_UNSIGNED_BYTE, picture);
    glPopAttrib();
    return true;
}
