// Each worker rasterises a consecutive share of the crosses on a picture of its
// own; the pictures are then laid over each other in the order of the shares,
// each pixel taking the last share that drew it. That pixel so holds the last
// cross drawn over it, as in GL. A worker touches only its own lines and
// picture until the pictures are put together.
//
// A worker goes through its share last cross first and writes only pixels not
// yet drawn, which gives the same picture; and a cross whose every pixel is
// already drawn is passed over without its lines being set up, which on a dense
// catalogue is most of them.
#include "draw/RasterDrawing.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

CrossRasterizer::CrossRasterizer(int threads, int fewestCrosses)
    : threads(std::max(1, threads)), fewestCrosses(fewestCrosses) {
    slices.resize(static_cast<size_t>(this->threads));
}

CrossRasterizer::~CrossRasterizer() {
    {
        std::lock_guard<std::mutex> guard(lock);
        ending = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
}

void CrossRasterizer::workerLoop(int index) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [&] { return ending || generation != seen; });
            if (ending) return;
            seen = generation;
            work = currentWork;
        }
        (*work)(index);
        {
            std::lock_guard<std::mutex> guard(lock);
            --pending;
        }
        finished.notify_one();
    }
}

void CrossRasterizer::runOnAll(const std::function<void(int)>& work) {
    if (threads == 1) {
        work(0);
        return;
    }
    if (workers.empty()) {
        for (int i = 1; i < threads; ++i) workers.emplace_back(&CrossRasterizer::workerLoop, this, i);
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        currentWork = &work;
        pending = threads - 1;
        ++generation;
    }
    wake.notify_all();
    work(0);
    std::unique_lock<std::mutex> guard(lock);
    finished.wait(guard, [&] { return pending == 0; });
    currentWork = nullptr;
}

const uint32_t* CrossRasterizer::rasterize(const CrossSource& source, const RasterView& view) {
    const size_t pixelCount = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
    std::atomic<bool> ok{true};
    const int64_t count = source.range.end > source.range.first ? source.range.end - source.range.first : 0;
    runOnAll([&](int worker) {
        std::vector<uint32_t>& pixels = slices[static_cast<size_t>(worker)].pixels;
        pixels.assign(pixelCount, 0u);
        const int first = source.range.first + static_cast<int>(count * worker / threads);
        const int end = source.range.first + static_cast<int>(count * (worker + 1) / threads);
        bool fine = true;
        LineSetup line;
        GreenPlanes planes;
        for (int i = end - 1; i >= first && fine; --i) {
            const QuakeRecord& quake = source.quakes[i];
            if (!quakePassesFilter(quake.magnitude, source.minMagnitude)) continue;
            const float z = quakeHeight(quake.position.depth, source.depthScale, source.depthDivisor);
            const CrossVertices cross = crossVertices(quake.position.x, quake.position.y, z, quake.magnitude);
            ClipPoint points[6];
            for (int v = 0; v < 6; ++v) {
                points[v] = clipPointOf(view.projection, cross.vertex[v][0], cross.vertex[v][1], cross.vertex[v][2]);
            }
            PixelBox box;
            if (pixelBoxOf(view, points, 6, box) && boxIsDrawn(box, view.width, view.height, pixels.data())) continue;
            for (int segment = 2; segment >= 0; --segment) {
                if (setUpLine(view, points[2 * segment], points[2 * segment + 1], quake.shade, line, planes, fine)) {
                    rasterizeLine(line, line.greenPlanes >= 0 ? &planes : nullptr, view.width, view.height, true,
                                  pixels.data());
                }
            }
        }
        if (!fine) ok = false;
    });
    if (!ok) return nullptr;
    picture.resize(pixelCount);
    runOnAll([&](int worker) {
        const size_t first = pixelCount * static_cast<size_t>(worker) / static_cast<size_t>(threads);
        const size_t end = pixelCount * static_cast<size_t>(worker + 1) / static_cast<size_t>(threads);
        uint32_t* out = picture.data();
        std::copy(slices[0].pixels.begin() + static_cast<std::ptrdiff_t>(first),
                  slices[0].pixels.begin() + static_cast<std::ptrdiff_t>(end), out + first);
        for (size_t s = 1; s < slices.size(); ++s) {
            const uint32_t* in = slices[s].pixels.data();
            for (size_t p = first; p < end; ++p) {
                if (in[p] != 0) out[p] = in[p];
            }
        }
    });
    ++drawn;
    return picture.data();
}

namespace {

// What decides how a context draws lines: its window system (GLX windows and
// EGL pbuffers clip differently) and its renderer and version. Every context of
// one kind draws alike, so one probe serves them all. Empty without a context.
std::string currentContextKind() {
    const char* platform = glXGetCurrentContext() != nullptr       ? "GLX"
                           : eglGetCurrentContext() != EGL_NO_CONTEXT ? "EGL"
                                                                      : nullptr;
    const GLubyte* renderer = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    if (platform == nullptr || renderer == nullptr || version == nullptr) return std::string();
    return std::string(platform) + "\n" + reinterpret_cast<const char*>(renderer) + "\n" +
           reinterpret_cast<const char*>(version);
}

// The size of the framebuffer the current context draws into; false when the
// window system does not say.
bool currentFramebufferSize(int& width, int& height) {
    if (glXGetCurrentContext() != nullptr) {
        unsigned int w = 0, h = 0;
        glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_WIDTH, &w);
        glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_HEIGHT, &h);
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    } else {
        EGLint w = 0, h = 0;
        const EGLDisplay display = eglGetCurrentDisplay();
        const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &w) ||
            !eglQuerySurface(display, surface, EGL_HEIGHT, &h)) {
            return false;
        }
        width = w;
        height = h;
    }
    return width > 0 && height > 0;
}

// Whether the GL state is the one the reproduction covers: the model-view
// matrix the identity, one-pixel lines without smoothing or stipple, and nothing
// between a fragment and its pixel (blending, depth, stencil, logic op) but the
// scissor test, which keeps the written pixels inside its box just as it keeps
// the lines' fragments (a frame of several views, each in its own box).
bool stateIsReproduced() {
    GLint renderMode = 0, matrixMode = 0;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    if (renderMode != GL_RENDER || matrixMode != GL_PROJECTION) return false;
    float modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i) {
        if (modelView[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    }
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_LINE_SMOOTH,
                              GL_LINE_STIPPLE, GL_COLOR_LOGIC_OP, GL_ALPHA_TEST, GL_LIGHTING,
                              GL_TEXTURE_2D, GL_FOG, GL_CLIP_PLANE0}) {
        if (glIsEnabled(capability)) return false;
    }
    // Multisampling is on by default, and does nothing without sample buffers.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers != 0 && glIsEnabled(GL_MULTISAMPLE)) return false;
    GLfloat lineWidth = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    GLboolean colourMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    return lineWidth == 1.0f && shadeModel == GL_SMOOTH && colourMask[0] && colourMask[1] && colourMask[2] &&
           colourMask[3];
}

// A probe line: its two ends and its colour's green.
struct ProbeLine {
    float a[3], b[3];
    float shade;
};

// Lines over the whole viewport and beyond its sides and its near and far
// planes, in every direction, short and long, in the projection in force: first
// ones coloured by their number, to see which line covers which pixel, then ones
// in the crosses' colours, with the shades of every magnitude in tenths.
std::vector<ProbeLine> probeLines(const float projection[16], const int viewport[4], bool numbered) {
    GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLdouble matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = projection[i];
    uint64_t state = numbered ? 0x853c49e6748fea9bu : 0xda3e39cb94b95bdbu;
    const auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    const auto objectAt = [&](double x, double y, double z, float out[3]) {
        GLdouble ox = 0, oy = 0, oz = 0;
        gluUnProject(x, y, z, identity, matrix, viewport, &ox, &oy, &oz);
        out[0] = static_cast<float>(ox);
        out[1] = static_cast<float>(oy);
        out[2] = static_cast<float>(oz);
    };
    std::vector<ProbeLine> probe;
    const int count = 6000;
    for (int i = 0; i < count; ++i) {
        ProbeLine line{};
        const double x = viewport[0] + viewport[2] * (uniform() * 1.5 - 0.25);
        const double y = viewport[1] + viewport[3] * (uniform() * 1.5 - 0.25);
        const double z = i % 10 == 0 ? uniform() * 1.2 - 0.2 : uniform() * 0.98 + 0.01;
        const double reach = i % 7 == 0 ? viewport[2] * 0.8 : uniform() * 30.0;
        const double angle = uniform() * 6.283185307179586;
        objectAt(x, y, z, line.a);
        objectAt(x + reach * std::cos(angle), y + reach * std::sin(angle), z + (uniform() - 0.5) * 0.02, line.b);
        if (numbered) {
            line.shade = 0.0f;
        } else if (i % 2 == 0) {
            const double magnitude = (i / 2) % 100 / 10.0;
            line.shade = static_cast<float>((8.0 - magnitude) / 5.0);
        } else {
            line.shade = static_cast<float>(uniform() * 1.4 - 0.2);
        }
        probe.push_back(line);
    }
    return probe;
}

uint32_t numberColour(size_t index) {
    return static_cast<uint32_t>(index + 1) | 0xff000000u;
}

// The probe drawn by GL into the colour buffer (cleared to transparent black
// first) and read back, bottom row first.
std::vector<uint32_t> probeByGl(const std::vector<ProbeLine>& probe, bool numbered, int width, int height) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_LINES);
    for (size_t i = 0; i < probe.size(); ++i) {
        if (numbered) {
            const uint32_t colour = numberColour(i);
            glColor3f(static_cast<float>(colour & 0xffu) / 255.0f, static_cast<float>((colour >> 8) & 0xffu) / 255.0f,
                      static_cast<float>((colour >> 16) & 0xffu) / 255.0f);
        } else {
            glColor3f(1.0f, probe[i].shade, 0.0f);
        }
        glVertex3fv(probe[i].a);
        glVertex3fv(probe[i].b);
    }
    glEnd();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // A window without alpha reads back 255 everywhere: compare colours alone.
    for (uint32_t& pixel : pixels) pixel &= 0x00ffffffu;
    return pixels;
}

std::vector<uint32_t> probeByRaster(const std::vector<ProbeLine>& probe, bool numbered, const RasterView& view) {
    std::vector<uint32_t> pixels(static_cast<size_t>(view.width) * static_cast<size_t>(view.height), 0u);
    bool ok = true;
    LineSetup line;
    GreenPlanes planes;
    for (size_t i = 0; i < probe.size(); ++i) {
        const float* a = probe[i].a;
        const float* b = probe[i].b;
        if (!setUpLine(view, clipPointOf(view.projection, a[0], a[1], a[2]),
                       clipPointOf(view.projection, b[0], b[1], b[2]), probe[i].shade, line, planes, ok)) {
            continue;
        }
        if (numbered) {
            line.rgba = numberColour(i);
            line.greenPlanes = -1;
        }
        rasterizeLine(line, line.greenPlanes >= 0 ? &planes : nullptr, view.width, view.height, false, pixels.data());
    }
    for (uint32_t& pixel : pixels) pixel &= 0x00ffffffu;
    return pixels;
}

// Draws the probe both ways under each side clipping and keeps the one that
// agrees on every pixel. The colour buffer is put back as it was. The probe
// covers the whole framebuffer, whatever scissor box is in force.
CrossRasterizer::ContextRules probeRules(const RasterView& fromView) {
    CrossRasterizer::ContextRules rules;
    int viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = fromView.width;
    const int height = fromView.height;
    GLint drawBuffer = 0, readBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint32_t> saved(static_cast<size_t>(width) * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, saved.data());

    bool agree[2] = {true, true};
    for (bool numbered : {true, false}) {
        const std::vector<ProbeLine> probe = probeLines(fromView.projection, viewport, numbered);
        const std::vector<uint32_t> drawn = probeByGl(probe, numbered, width, height);
        for (int sides = 0; sides < 2; ++sides) {
            RasterView view = fromView;
            view.sides = sides == 0 ? SideClipping::clipped : SideClipping::guardBand;
            agree[sides] = agree[sides] && probeByRaster(probe, numbered, view) == drawn;
        }
    }
    if (agree[0] || agree[1]) {
        rules.reproduced = true;
        rules.sides = agree[0] ? SideClipping::clipped : SideClipping::guardBand;
    }

    glWindowPos2i(0, 0);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, saved.data());
    glPopAttrib();
    glPopClientAttrib();
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return rules;
}

}  // namespace

CrossRasterizer::ContextRules CrossRasterizer::rulesOfCurrentContext(const RasterView& view) {
    const std::string kind = currentContextKind();
    const auto found = contexts.find(kind);
    if (found != contexts.end()) return found->second;
    ContextRules rules;
    if (!kind.empty()) rules = probeRules(view);
    contexts[kind] = rules;
    return rules;
}

bool drawCrossesRasterized(CrossRasterizer& rasterizer, const CrossSource& source) {
    if (!stateIsReproduced()) return false;
    int width = 0, height = 0;
    if (!currentFramebufferSize(width, height)) return false;
    float projection[16];
    int viewport[4];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    RasterView view = rasterViewOf(projection, viewport, width, height, SideClipping::clipped);
    const CrossRasterizer::ContextRules rules = rasterizer.rulesOfCurrentContext(view);
    if (!rules.reproduced) return false;
    view.sides = rules.sides;
    const uint32_t* picture = rasterizer.rasterize(source, view);
    if (picture == nullptr) return false;
    // Only the cross pixels are written: alpha 0 elsewhere fails the test, and
    // the pixels under them keep what the frame held.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
    glWindowPos2i(0, 0);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture);
    glPopClientAttrib();
    glPopAttrib();
    return true;
}
