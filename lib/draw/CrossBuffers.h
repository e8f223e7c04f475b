// The quake crosses drawn from buffers uploaded once per context, for a
// hardware driver: the catalogue lies in two buffer textures (x, y, depth and
// magnitude; the shade), and a small vertex shader makes each quake's six
// vertices from them, with the magnitude filter as a test in the shader. A time
// window is one range of the catalogue (it is in time order), so a frame of
// plain crosses costs one draw call; looked crosses (colours, order, tails) are
// a list of quakes and colours uploaded per frame. The vertices, colours and
// order are immediate mode's, operation for operation, so on llvmpipe the
// pixels are immediate mode's too.
#pragma once

#include <cstdint>
#include <string>

#include "scene/SceneRecords.h"

struct CrossSource;

// One context's buffers and shader. Made current with its context; its GL
// objects go with the context.
class CrossBuffers {
public:
    // Draws source's crosses (draw/RasterDrawing.h) into the current context, in
    // the projection and model-view matrices in force; the catalogue is uploaded
    // at the first call and again when it changes. False when this context cannot
    // (no shader of this kind, too large a catalogue for a buffer texture): why
    // says so the first time, empty afterwards, and the caller draws in immediate
    // mode. The GL state it touches (program, vertex array, texture units 0-2) is
    // put back.
    bool draw(const CrossSource& source, std::string& why);

private:
    bool setUp(std::string& why);
    bool upload(const QuakeRecord* quakes, int quakeCount, std::string& why);

    bool tried = false;
    bool usable = false;
    unsigned program = 0;
    unsigned vertexArray = 0;
    unsigned anchorBuffer = 0;
    unsigned placeBuffer = 0, shadeBuffer = 0, lookedBuffer = 0;
    unsigned placeTexture = 0, shadeTexture = 0, lookedTexture = 0;
    int minMagnitudeAt = -1, depthScaleAt = -1, depthDivisorAt = -1, crossSizeAt = -1, lookedCrossesAt = -1;
    const QuakeRecord* uploaded = nullptr;
    int uploadedCount = -1;
};
