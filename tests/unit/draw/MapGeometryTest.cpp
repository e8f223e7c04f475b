// The map's geometry: teeth on the upper plate's side, the graticule's step, lines and
// labels, where a line enters the frame, the scale bar's round length and north's way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/MapGeometry.h"

namespace {

TEST(MapGeometry, TeethStandOnTheUpperPlatesSideAtTheirSpacing) {
    // Eastward along y = 0, then northward along x = 10: 20 units of line.
    const MapPoint line[] = {{0.0f, 0.0f, 0}, {10.0f, 0.0f, 0}, {10.0f, 10.0f, 0}};
    struct Row {
        UpperPlate upper;
        float tipSide;  // +1: the tips lie left of the way of travel (north of the first leg)
    };
    for (const Row& row : {Row{UpperPlate::left, 1.0f}, Row{UpperPlate::right, -1.0f}}) {
        SCOPED_TRACE(row.tipSide);
        const std::vector<float> teeth = subductionTeeth(line, 3, row.upper, 1.0f, 4.0f);
        // At 2, 6, 10 (the corner), 14 and 18 units along.
        ASSERT_EQ(teeth.size(), 5u * 6u);
        for (size_t t = 0; t < teeth.size(); t += 6) {
            const float tipX = teeth[t + 4], tipY = teeth[t + 5];
            const float baseX = (teeth[t] + teeth[t + 2]) / 2, baseY = (teeth[t + 1] + teeth[t + 3]) / 2;
            if (baseY == 0.0f && baseX < 10.0f) {
                EXPECT_FLOAT_EQ(tipY, 0.8f * row.tipSide) << "on the eastward leg";
            } else if (baseX == 10.0f && baseY > 0.0f) {
                EXPECT_FLOAT_EQ(tipX, 10.0f - 0.8f * row.tipSide) << "on the northward leg";
            }
            EXPECT_NEAR(std::hypot(teeth[t + 2] - teeth[t], teeth[t + 3] - teeth[t + 1]), 1.0f, 1e-5f);
        }
        EXPECT_FLOAT_EQ(teeth[0] + teeth[2], 4.0f) << "the first tooth half a spacing in";
    }
    EXPECT_TRUE(subductionTeeth(line, 3, UpperPlate::none, 1.0f, 4.0f).empty());
    EXPECT_TRUE(subductionTeeth(line, 1, UpperPlate::left, 1.0f, 4.0f).empty());
}

TEST(MapGeometry, TheGraticuleStepsFromTheSpanItCovers) {
    const std::pair<double, double> rows[] = {
        {0.5, 0.1}, {1.5, 0.2}, {3.0, 0.5}, {8.0, 1.0}, {13.0, 2.0}, {39.0, 5.0},
        {60.0, 10.0}, {100.0, 15.0}, {200.0, 30.0}, {360.0, 45.0}, {720.0, 90.0}, {5000.0, 90.0},
    };
    for (const auto& [span, step] : rows) EXPECT_EQ(graticuleStep(span), step) << span;
}

TEST(MapGeometry, GraticuleLinesCoverTheBoxInWholeStepsAndReadAsDegrees) {
    // A box across the date line, its longitudes past 180 as the importer writes them.
    const std::vector<GraticuleLine> lines = graticuleLines(172.5, -24.0, 190.0, -11.0, 5.0);
    std::vector<std::string> labels;
    for (const GraticuleLine& line : lines) {
        labels.push_back(graticuleLabel(line, 5.0));
        if (line.meridian) {
            EXPECT_EQ(line.from, -25.0);
            EXPECT_EQ(line.to, -10.0);
        } else {
            EXPECT_EQ(line.from, 170.0);
            EXPECT_EQ(line.to, 190.0);
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"170°E", "175°E", "180°", "175°W", "170°W", "25°S", "20°S",
                                                "15°S", "10°S"}));
    // The world: no parallel at the poles, the equator and the prime meridian without a letter.
    const std::vector<GraticuleLine> world = graticuleLines(-180.0, -90.0, 180.0, 90.0, 45.0);
    size_t parallels = 0;
    for (const GraticuleLine& line : world) parallels += line.meridian ? 0 : 1;
    EXPECT_EQ(parallels, 3u);
    EXPECT_EQ(graticuleLabel({false, 0.0, 0.0, 1.0}, 45.0), "0°");
    EXPECT_EQ(graticuleLabel({true, 0.0, 0.0, 1.0}, 45.0), "0°");
    EXPECT_EQ(graticuleLabel({true, -180.0, 0.0, 1.0}, 45.0), "180°");
    EXPECT_EQ(graticuleLabel({false, 37.5, 0.0, 1.0}, 0.5), "37.5°N");
}

TEST(MapGeometry, ALineEntersTheFrameWhereItsVisiblePieceStarts) {
    struct Row {
        const char* name;
        double ax, ay, bx, by;
        bool visible;
        double t;
    };
    const Row rows[] = {
        {"inside from the start", 10, 10, 90, 90, true, 0.0},
        {"from below the foot", 50, -50, 50, 50, true, 0.5},
        {"from left of the frame", -100, 20, 100, 20, true, 0.5},
        {"wholly outside", -100, -10, 200, -10, false, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double t = -1.0;
        EXPECT_EQ(visibleStart(row.ax, row.ay, row.bx, row.by, 100, 100, t), row.visible);
        if (row.visible) {
            EXPECT_DOUBLE_EQ(t, row.t);
        }
    }
}

TEST(MapGeometry, TheScaleBarIsARoundLengthThatFits) {
    struct Row {
        double pixelsPerKm, mostPixels, km;
        const char* text;
    };
    const Row rows[] = {
        {1.0, 160.0, 100.0, "100 km"}, {0.5, 160.0, 200.0, "200 km"},  {0.3, 160.0, 500.0, "500 km"},
        {0.05, 400.0, 5000.0, "5000 km"}, {2.0, 100.0, 50.0, "50 km"}, {400.0, 100.0, 0.2, "0.2 km"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const double km = scaleBarKm(row.pixelsPerKm, row.mostPixels);
        EXPECT_DOUBLE_EQ(km, row.km);
        EXPECT_LE(km * row.pixelsPerKm, row.mostPixels);
        EXPECT_EQ(scaleBarText(km), row.text);
    }
    EXPECT_EQ(scaleBarKm(0.0, 100.0), 0.0);
    EXPECT_NEAR(kmPerDegreeOfLongitude(0.0), 111.195, 1e-3);
    EXPECT_NEAR(kmPerDegreeOfLongitude(60.0), 111.195 / 2, 1e-3);
}

TEST(MapGeometry, NorthTurnsWithTheMapAndLinesThickenWithTheFrame) {
    EXPECT_DOUBLE_EQ(northDegrees(100, 100, 100, 120), 0.0);
    EXPECT_DOUBLE_EQ(northDegrees(100, 100, 80, 100), 90.0) << "a quarter turn anticlockwise points it left";
    EXPECT_DOUBLE_EQ(northDegrees(100, 100, 120, 100), -90.0);
    EXPECT_DOUBLE_EQ(northDegrees(100, 100, 100, 100), 0.0);
    for (const auto& [height, width] : std::vector<std::pair<int, float>>{{650, 1}, {1079, 1}, {1080, 2}, {2160, 4}})
        EXPECT_EQ(mapLineWidth(height), width) << height;
}

}  // namespace
