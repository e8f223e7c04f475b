// Two pictures of 6,000 lines each: the numbered ones show any line that
// covers a pixel it should not, the coloured ones any colour that rounds the
// other way. The same lines every time, from a fixed random sequence.
#include "draw/CrossProbe.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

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
    ColourPlanes planes;
    for (size_t i = 0; i < probe.size(); ++i) {
        const float* a = probe[i].a;
        const float* b = probe[i].b;
        if (!setUpLine(view, clipPointOf(view.projection, a[0], a[1], a[2]),
                       clipPointOf(view.projection, b[0], b[1], b[2]), probe[i].shade, line, planes, ok)) {
            continue;
        }
        if (numbered) {
            line.rgba = numberColour(i);
            line.planes = -1;
        }
        rasterizeLine(line, line.planes >= 0 ? &planes : nullptr, view.width, view.height, false, pixels.data());
    }
    for (uint32_t& pixel : pixels) pixel &= 0x00ffffffu;
    return pixels;
}

}  // namespace

ProbeFigures probeCurrentContext(const RasterView& fromView) {
    ProbeFigures figures;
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

    for (bool numbered : {true, false}) {
        const std::vector<ProbeLine> probe = probeLines(fromView.projection, viewport, numbered);
        const std::vector<uint32_t> drawn = probeByGl(probe, numbered, width, height);
        figures.lines += static_cast<int>(probe.size());
        for (uint32_t pixel : drawn) figures.pixels += pixel != 0;
        for (SideClipping sides : {SideClipping::clipped, SideClipping::guardBand}) {
            RasterView view = fromView;
            view.sides = sides;
            const std::vector<uint32_t> ruled = probeByRaster(probe, numbered, view);
            int64_t differing = 0;
            for (size_t p = 0; p < drawn.size(); ++p) differing += ruled[p] != drawn[p];
            (sides == SideClipping::clipped ? figures.differingClipped : figures.differingGuardBand) += differing;
        }
    }

    glWindowPos2i(0, 0);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, saved.data());
    glPopAttrib();
    glPopClientAttrib();
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return figures;
}
