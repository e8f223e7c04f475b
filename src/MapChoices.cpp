// The map options on the viewer's records.
#include "MapChoices.h"

#include <memory>

#include "SceneFraming.h"
#include "SharedState.h"
#include "draw/LandFill.h"
#include "draw/MapColours.h"
#include "draw/MapLayers.h"
#include "draw/MapOverlay.h"
#include "draw/StatusLine.h"
#include "draw/ViewerLegend.h"
#include "scene/Console.h"

bool startMapLooks(const SharedChoices& choices) {
    if (!choices.platesPath.empty()) {
        if (!loadPlateBoundaries(choices.platesPath.c_str(), sceneArrays.centreX, sceneArrays.centreY,
                                 plateBoundaries))
            return false;
        mapLooks.plates = &plateBoundaries;
    }
    const PlateBoundaries* plates = mapLooks.plates;
    mapLooks = choices.map;
    mapLooks.plates = plates;
    if (mapLooks.fillsLand) {
        if (!sceneLandTriangles(choices.landPath, sceneArrays, landFill)) return false;
        mapLooks.landTriangles = &landFill;
    }
    if (mapLooks.graticule || mapLooks.inset) mapLooks.bounds = sceneBounds(sceneArrays);
    // The depth map's deep end reads against the background it is drawn on.
    sceneLooks.depthDarkEnd = readableDepthDarkEnd(mapLooks.fillsSea ? mapLooks.seaColour : backgroundColour);
    // Any look at all asks for a picture a room can read.
    mapLooks.readable = !looksArePlain(sceneLooks) || legendShown || !mapLooksArePlain(mapLooks);
    if (mapLooks.inset) {
        insetWorld = insetRings(insetWorldLandText, insetSpacingDegrees);
        mapLooks.insetWorld = &insetWorld;
    }
    if (mapLooksOverlay(mapLooks)) {
        for (std::unique_ptr<OverlayFont>* font : {&overlayRegular, &overlayBold}) {
            *font = std::make_unique<OverlayFont>(font == &overlayRegular ? overlayFontPath : overlayBoldFontPath);
            if (!(*font)->opened()) {
                printLine(("tremvis: " + (*font)->why()).c_str());
                return false;
            }
        }
    }
    if (choices.fit) fitAtStartUp();
    return true;
}

void layMapOverlay(int width, int height) {
    if (!mapLooksOverlay(mapLooks) || !overlayRegular || !overlayBold) return;
    MapOverlayFrame frame;
    frame.view = {0, 0, width, height};
    frame.transform = mainViewMatrix(viewSettings, 0.0f, aspectRatio);
    frame.centreX = sceneArrays.centreX;
    frame.centreY = sceneArrays.centreY;
    if (mapLooks.readable) {
        frame.cities = sceneArrays.cities;
        frame.cityCount = sceneArrays.cityCount;
    }
    if (mapLooks.statusLine && !mapLooks.readable) frame.statusRows = statusBandRows(height, aspectRatio);
    if (mapLooks.statusLine && mapLooks.readable) {
        StatusTexts texts;
        formStatusTexts(texts, viewSettings.minMagnitude, timeWindow.windowStart.text(), timeWindow.windowEnd.text());
        frame.statusLeft = texts.magnitudeText;
        frame.statusRight = texts.dateText;
    }
    if (legendShown) frame.taken.push_back(viewerLegendPlace(viewSettings.zoom * viewSettings.crossSize, width, height));
    layOverDrawnPicture(width, height, [&](RgbaPicture picture) {
        drawMapOverlay(picture, mapLooks, frame, *overlayRegular, *overlayBold);
    });
}
