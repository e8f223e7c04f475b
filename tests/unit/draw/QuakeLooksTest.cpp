// The looks' decisions: the colour maps at their ends and beyond, fading, and which
// quakes a frame draws in which order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/QuakeLooks.h"

namespace {

void expectColour(const Colour& actual, const Colour& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
}

float luminance(const Colour& c) {
    return 0.2126f * c.red + 0.7152f * c.green + 0.0722f * c.blue;
}

TEST(QuakeLooks, ColourMapsRunBetweenTheirEnds) {
    expectColour(viridisColour(0.0f), {0.267004f, 0.004874f, 0.329415f});
    expectColour(viridisColour(1.0f), {0.993248f, 0.906157f, 0.143936f});
    expectColour(viridisColour(-3.0f), viridisColour(0.0f));
    expectColour(viridisColour(7.0f), viridisColour(1.0f));
    // viridis brightens all the way: a perceptual map has no dip.
    for (float f = 0.05f; f <= 1.0f; f += 0.05f) EXPECT_GT(luminance(viridisColour(f)), luminance(viridisColour(f - 0.05f)));

    // Depth: shallow the yellow end, deep the dark end (but not viridis' near-black),
    // the range's ends beyond it, and an empty range its middle.
    expectColour(depthColour(0.0f, 0.0f, 20.0f), viridisColour(1.0f));
    expectColour(depthColour(-5.0f, 0.0f, 20.0f), viridisColour(1.0f));
    expectColour(depthColour(20.0f, 0.0f, 20.0f), viridisColour(0.15f));
    expectColour(depthColour(600.0f, 0.0f, 20.0f), viridisColour(0.15f));
    expectColour(depthColour(7.0f, 7.0f, 7.0f), depthColour(10.0f, 0.0f, 20.0f));

    expectColour(ageColour(0, 30), ageColour(0, 0));
    EXPECT_GT(luminance(ageColour(0, 30)), luminance(ageColour(15, 30)));
    expectColour(ageColour(30, 30), ageColour(45, 30));

    // The viewer's ramp with its green clamped as GL clamps it.
    expectColour(magnitudeColour(1.6f), {1.0f, 1.0f, 0.0f});
    expectColour(magnitudeColour(-0.3f), {1.0f, 0.0f, 0.0f});
    expectColour(fadedColour({1.0f, 0.5f, 0.2f}, 0.5f), {0.5f, 0.25f, 0.1f});
    expectColour(fadedColour({1.0f, 0.5f, 0.2f}, 0.0f), backgroundColour);
}

TEST(QuakeLooks, TailsFadeOverTheirDays) {
    EXPECT_FLOAT_EQ(tailBrightness(1, 9), 0.9f);
    EXPECT_FLOAT_EQ(tailBrightness(9, 9), 0.1f);  // the tail's last day still shows
    EXPECT_FLOAT_EQ(tailBrightness(30, 9), 0.0f);
    EXPECT_FLOAT_EQ(tailBrightness(1, 0), 0.0f);
}

QuakeRecord quakeOn(int day, float magnitude) {
    QuakeRecord quake{};
    quake.date.setDay(2000, 1, day);
    quake.magnitude = magnitude;
    return quake;
}

// Days 1 to 10, one quake a day; the window holds days 6 to 8 (records 5 to 7).
TEST(QuakeLooks, FramesDrawThePastFirstAndTheBiggestLast) {
    const float magnitudes[10] = {3.0f, 6.0f, 2.0f, 4.0f, 5.0f, 3.5f, 7.0f, 2.5f, 5.0f, 4.0f};
    std::vector<QuakeRecord> quakes;
    for (int day = 1; day <= 10; ++day) quakes.push_back(quakeOn(day, magnitudes[day - 1]));
    CalendarDate windowStart;
    windowStart.setDay(2000, 1, 6);

    struct Row {
        const char* name;
        SceneLooks looks;
        float minMagnitude;
        std::vector<int> indices;
        std::vector<float> brightness;
    };
    SceneLooks plain, biggest, tail, cumulative, both;
    biggest.biggestOnTop = true;
    tail.tailDays = 3;  // days 3, 4 and 5 stay
    cumulative.cumulative = true;
    both.tailDays = 2;
    both.cumulative = true;
    both.biggestOnTop = true;
    const Row rows[] = {
        {"plain", plain, 0.0f, {5, 6, 7}, {1, 1, 1}},
        {"filtered", plain, 3.0f, {5, 6}, {1, 1}},
        {"biggest on top", biggest, 0.0f, {7, 5, 6}, {1, 1, 1}},
        {"tail", tail, 0.0f, {2, 3, 4, 5, 6, 7}, {0.25f, 0.5f, 0.75f, 1, 1, 1}},
        {"cumulative from record 1", cumulative, 0.0f, {1, 2, 3, 4, 5, 6, 7}, {0.3f, 0.3f, 0.3f, 0.3f, 1, 1, 1}},
        {"both, biggest on top in each group", both, 0.0f, {2, 3, 4, 1, 7, 5, 6},
         {0.3f, 1.0f / 3.0f, 2.0f / 3.0f, 0.3f, 1, 1, 1}},
        {"biggest on top, filtered at a magnitude held", biggest, 3.5f, {5, 6}, {1, 1}},
        {"both, filtered", both, 4.0f, {3, 4, 1, 6}, {1.0f / 3.0f, 2.0f / 3.0f, 0.3f, 1}},
    };
    // Each group sorted, and each group taken from the whole catalogue's order;
    // all into one list, as a viewer keeps it from frame to frame.
    const std::vector<int> byMagnitude = magnitudeOrder(quakes.data(), 10);
    std::vector<LookedQuake> drawn;
    for (const std::vector<int>* order : {static_cast<const std::vector<int>*>(nullptr), &byMagnitude}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (order == nullptr ? ", sorted" : ", from the order"));
            lookedQuakesInto(drawn, row.looks, quakes.data(), 10, 1, 5, 8, windowStart, row.minMagnitude, order);
            std::vector<int> indices;
            std::vector<float> brightness;
            for (const LookedQuake& q : drawn) {
                indices.push_back(q.index);
                brightness.push_back(q.brightness);
            }
            EXPECT_EQ(indices, row.indices);
            ASSERT_EQ(brightness.size(), row.brightness.size());
            for (size_t i = 0; i < brightness.size(); ++i)
                EXPECT_NEAR(brightness[i], row.brightness[i], 1e-6f) << i;
        }
    }
    // No magnitude (NaN, of either sign) is drawn, wherever the order puts it.
    std::vector<QuakeRecord> unknown = quakes;
    unknown[5].magnitude = std::nanf("");
    unknown[7].magnitude = -std::nanf("");
    const std::vector<int> unknownOrder = magnitudeOrder(unknown.data(), 10);
    for (float minMagnitude : {0.0f, -INFINITY, std::nanf("")}) {
        const std::vector<LookedQuake> drawn =
            lookedQuakes(biggest, unknown.data(), 10, 1, 5, 8, windowStart, minMagnitude, &unknownOrder);
        ASSERT_EQ(drawn.size(), std::isnan(minMagnitude) ? 0u : 1u) << minMagnitude;
        if (!drawn.empty()) {
            EXPECT_EQ(drawn[0].index, 6);
        }
    }
    // Indices beyond the catalogue are cut to it.
    EXPECT_EQ(lookedQuakes(plain, quakes.data(), 10, -4, 8, 99, windowStart, 0.0f).size(), 2u);
}

TEST(QuakeLooks, TheMagnitudeOrderIsSmallestFirstWithTiesInCatalogueOrder) {
    std::vector<QuakeRecord> quakes;
    for (float magnitude : {3.0f, 1.0f, 3.0f, -2.0f, 1.0f, 0.0f, -0.0f, 1.5e-40f, 9.5f, 1.0f})
        quakes.push_back(quakeOn(1, magnitude));
    EXPECT_EQ(magnitudeOrder(quakes.data(), 10), (std::vector<int>{3, 5, 6, 7, 1, 4, 9, 0, 2, 8}));
    EXPECT_TRUE(magnitudeOrder(quakes.data(), 0).empty());
}

TEST(QuakeLooks, OnlyTheDefaultIsPlain) {
    EXPECT_TRUE(looksArePlain(SceneLooks{}));
    SceneLooks depth;
    depth.colourBy = ColourBy::depth;
    SceneLooks labels;
    labels.labelsOnTop = true;
    SceneLooks tail;
    tail.tailDays = 1;
    for (const SceneLooks& looks : {depth, labels, tail}) EXPECT_FALSE(looksArePlain(looks));
}

}  // namespace
