// The bundled scene in the real viewer: nothing is drawn along the edges of the box the
// landscape was cut to, except where a real coast or border meets them. The projected
// edges are sampled in the main window at start-up with the quakes below magnitude 7
// hidden (key 7), away from the city squares and labels and the status band.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/TremvisProcess.h"
#include "e2e/support/ViewProjection.h"
#include "draw/Cameras.h"
#include "scene/SceneStore.h"
#include "support/ScratchFolder.h"

namespace {

// The box tools/fetch-data cuts the bundled landscape to: west, south, east, north.
constexpr double boxWest = -125.0, boxSouth = 31.0, boxEast = -112.0, boxNorth = 43.0;
constexpr double onEdge = 1e-3;   // degrees: a landscape point this close lies on the edge
constexpr double meetRadius = 5;  // pixels around a point where coast or border meets an edge

struct GeoPointText {
    double latitude, longitude;
};

// The landscape file's points, in degrees.
std::vector<GeoPointText> landscapePoints(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    std::vector<GeoPointText> points;
    while (std::getline(in, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        points.push_back(GeoPointText{std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1))});
    }
    return points;
}

// Samples of the projected box edges that show a lit pixel (within one pixel), away from
// where the landscape meets an edge, the cities and the status band.
std::vector<std::string> litEdgeSamples(const std::string& landscape, const std::string& quakes, const std::string& cities) {
    SceneStore store;
    EXPECT_TRUE(store.load(landscape.c_str(), quakes.c_str(), cities.c_str()));
    const std::vector<GeoPointText> points = landscapePoints(landscape);
    std::unique_ptr<MapPoint[]> coast(store.copyCoastPoints());
    // Centring moved every point by the same amount.
    const double centreX = points.at(0).longitude - coast[0].x;
    const double centreY = points.at(0).latitude - coast[0].y;
    const auto project = [&](double longitude, double latitude) {
        return projectToWindow(mainView, longitude - centreX, latitude - centreY, 0.0);
    };

    std::vector<PixelPosition> meets;
    for (const GeoPointText& p : points) {
        if (std::fabs(p.longitude - boxWest) < onEdge || std::fabs(p.longitude - boxEast) < onEdge ||
            std::fabs(p.latitude - boxSouth) < onEdge || std::fabs(p.latitude - boxNorth) < onEdge)
            meets.push_back(project(p.longitude, p.latitude));
    }
    std::vector<PixelBox> cityAreas;
    std::unique_ptr<CityRecord[]> records(store.copyCities());
    for (int i = 0; i < store.cityCount(); ++i) {
        PixelBox label = startLabelBox(records[i].position.x, records[i].position.y, records[i].name);
        const PixelPosition square = projectToWindow(mainView, records[i].position.x, records[i].position.y, 0.0);
        cityAreas.push_back(PixelBox{square.x - 6, square.y - 6, square.x + 6, square.y + 6});
        cityAreas.push_back(PixelBox{label.left - 2, label.top - 2, label.right + 2, label.bottom + 2});
    }

    TremvisProcess tremvis({landscape, quakes, cities});
    EXPECT_TRUE(tremvis.waitForWindows());
    EXPECT_TRUE(sendKey(tremvis.windows().main, "7"));
    const Screenshot shot = waitForScreenshot(tremvis.windows().main, [](const Screenshot& s) {
        // The status line's magnitude text changes once the key took: fewer than a handful of
        // crosses remain, so hardly any yellow.
        return !s.empty() && s.count(0, 0, s.width, s.height - statusBandRows, isYellow) < 400;
    });

    std::vector<std::string> lit;
    const double corners[5][2] = {{boxWest, boxSouth}, {boxEast, boxSouth}, {boxEast, boxNorth}, {boxWest, boxNorth}, {boxWest, boxSouth}};
    for (int edge = 0; edge < 4; ++edge) {
        for (int step = 0; step <= 2000; ++step) {
            const double t = step / 2000.0;
            const double longitude = corners[edge][0] + t * (corners[edge + 1][0] - corners[edge][0]);
            const double latitude = corners[edge][1] + t * (corners[edge + 1][1] - corners[edge][1]);
            const PixelPosition at = project(longitude, latitude);
            if (at.x < 1 || at.y < 1 || at.x >= shot.width - 1 || at.y >= shot.height - statusBandRows) continue;
            bool excluded = false;
            for (const PixelPosition& meet : meets)
                excluded = excluded || std::hypot(at.x - meet.x, at.y - meet.y) < meetRadius;
            for (const PixelBox& area : cityAreas) excluded = excluded || area.contains(at.x, at.y);
            if (excluded) continue;
            const int x = static_cast<int>(std::lround(at.x));
            const int y = static_cast<int>(std::lround(at.y));
            if (shot.anyNear(x, y, 1, [](Rgb p) { return !isBlack(p); })) {
                std::ostringstream where;
                where << "edge " << edge << " at " << longitude << ", " << latitude << " (pixel " << x << ", " << y << ")";
                lit.push_back(where.str());
            }
        }
    }
    EXPECT_TRUE(sendKey(tremvis.windows().main, "Escape"));
    EXPECT_EQ(tremvis.waitForExit(), 0);
    return lit;
}

const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";

TEST(BoxEdgesE2e, TheBundledSceneDrawsNothingAlongTheBoxEdges) {
    const std::vector<std::string> lit = litEdgeSamples(data + "landscape.txt", data + "quakes.txt", data + "cities.txt");
    EXPECT_TRUE(lit.empty()) << lit.size() << " lit samples, the first " << (lit.empty() ? "" : lit.front());
}

// The same check finds a line along an edge: the bundled landscape with the box's south
// edge added as a closed ring, as clipping to the box used to write it.
TEST(BoxEdgesE2e, ALineAlongAnEdgeIsFound) {
    ScratchFolder folder;
    const std::string landscape = folder.path("landscape.txt");
    {
        std::ifstream in(data + "landscape.txt");
        std::ofstream out(landscape);
        out << in.rdbuf() << boxSouth << "," << boxWest << "\n" << boxSouth << "," << boxEast << "\n\n";
    }
    const std::vector<std::string> lit = litEdgeSamples(landscape, data + "quakes.txt", data + "cities.txt");
    EXPECT_GT(lit.size(), 300u);
}

}  // namespace
