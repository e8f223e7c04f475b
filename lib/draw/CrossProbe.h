// The probe: how far the current GL context's own lines agree with the
// project's line rules (draw/CrossRaster.h). It draws a picture of lines both
// ways and counts the pixels that differ; it decides nothing (the rules are the
// project's own), and TREMVIS_DRAWING=report prints what it found.
#pragma once

#include "draw/CrossDrawing.h"
#include "draw/CrossRaster.h"

// Lines over the whole viewport and beyond its sides and near plane, in every
// direction, short and long, in the projection in force, drawn by GL and by
// the rules under each side clipping: first ones coloured by their number (which
// line covers which pixel), then ones in the crosses' colours with the shades of
// every magnitude in tenths. view: the projection, viewport and framebuffer of
// the current context. The colour buffer is put back as it was; the probe covers
// the whole framebuffer, whatever scissor box is in force.
ProbeFigures probeCurrentContext(const RasterView& view);
