// What the map lays over a drawn picture in the scalable font: the graticule's labels at
// the view's edges, a scale bar and a north arrow at its foot, each kept clear of what
// other overlays take and of each other. Pure: it draws into an RgbaPicture, so the
// movie lays it over each frame it reads back and the viewer over each window it draws.
#pragma once

#include <vector>

#include "draw/MapLooks.h"
#include "draw/OverlayShapes.h"
#include "draw/ViewGeometry.h"

// Sizes in proportion to the view's height: at 1080 rows a 24-pixel label, margins of
// 27 pixels, a bar 4 pixels thick and an arrow 54 pixels tall.
struct MapOverlaySizes {
    int label;   // an em of the graticule's and the scale bar's text
    int margin;  // from the view's edges and between the overlays
    int bar;     // the scale bar's thickness
    int arrow;   // the north arrow's height
};
MapOverlaySizes mapOverlaySizes(int viewHeight);

// Where the map's overlay is laid: the view's rectangle in the picture, the view's whole
// transformation from scene units (as its picture was drawn), the degrees at the scene's
// origin, and the rectangles other overlays take (a title, a legend, the status band),
// which no part of the map's overlay meets.
struct MapOverlayFrame {
    PixelRect view;
    Matrix4 transform;
    float centreX = 0.0f, centreY = 0.0f;
    std::vector<PixelRect> taken;
};

// Pixels a kilometre spans across the screen (horizontally) at a point of latitude
// degrees, where one degree east moves eastX, eastY pixels and one degree north northX,
// northY; 0 where the two directions do not span the screen.
double pixelsPerKmAcross(double eastX, double eastY, double northX, double northY, double latitude);

// The places the overlay takes, for the layout of the rest and for tests: the scale bar
// (with its text) at the foot's left, the north arrow at the foot's right, each empty
// when not shown.
struct MapOverlayPlaces {
    PixelRect scaleBar{0, 0, 0, 0};
    PixelRect north{0, 0, 0, 0};
    PixelRect inset{0, 0, 0, 0};  // at the foot's right, the arrow above it
    std::vector<PixelRect> labels;  // the graticule labels drawn
};

// Lays looks' overlay over picture in frame, in regular (labels) and bold (N); returns
// where it went.
MapOverlayPlaces drawMapOverlay(RgbaPicture picture, const MapLooks& looks, const MapOverlayFrame& frame,
                                OverlayFont& regular, OverlayFont& bold);
