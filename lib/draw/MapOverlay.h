// What the map lays over a drawn picture in the scalable font: the graticule's labels at
// the view's edges, a scale bar, a north arrow and an inset at its foot, and under the
// readable looks the cities (round dots and their names) and the status line, each kept
// clear of what other overlays take and of each other. Pure: it draws into an RgbaPicture, so the
// movie lays it over each frame it reads back and the viewer over each window it draws.
#pragma once

#include <string>
#include <vector>

#include "draw/MapLooks.h"
#include "draw/OverlayShapes.h"
#include "draw/ViewGeometry.h"
#include "scene/SceneRecords.h"

// Sizes in proportion to the view's height: at 1080 rows a 24-pixel label, margins of
// 27 pixels, a bar 4 pixels thick, an arrow 54 pixels tall, a 30-pixel status line and
// city dots of radius 5.
struct MapOverlaySizes {
    int label;   // an em of the graticule's and the scale bar's text, and of the city names
    int margin;  // from the view's edges and between the overlays
    int bar;     // the scale bar's thickness
    int arrow;   // the north arrow's height
    int status;  // an em of the status line (18 pixels at 650 rows, as its bitmap font)
    double dot;  // a city's radius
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
    int statusRows = 0;  // the rows of the view's foot a status band drawn in GL takes
    // Under the readable looks: the cities to draw, and the status line's two texts (the
    // minimum magnitude at the left, the window's dates at the right; none when empty).
    const CityRecord* cities = nullptr;
    int cityCount = 0;
    std::string statusLeft, statusRight;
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
    PixelRect status{0, 0, 0, 0};  // the status band the overlay drew
    std::vector<PixelRect> labels;  // the graticule labels drawn
    std::vector<PixelRect> cityDots, cityLabels;  // the cities drawn, and the names kept
};

// Lays looks' overlay over picture in frame, in regular (labels) and bold (N); returns
// where it went.
MapOverlayPlaces drawMapOverlay(RgbaPicture picture, const MapLooks& looks, const MapOverlayFrame& frame,
                                OverlayFont& regular, OverlayFont& bold);
