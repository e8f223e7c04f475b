// The quakes' order for the viewer: by time, equal times by their written lines and ids,
// whatever order the catalogue came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "import/ImportSteps.h"

namespace {

std::vector<ImportedQuake> withTimes(const std::vector<int64_t>& times) {
    std::vector<ImportedQuake> quakes;
    for (size_t i = 0; i < times.size(); ++i) {
        ImportedQuake quake{};
        quake.hundredths = times[i];
        quake.id = "event " + std::to_string(i);  // a string that moves, long enough to leave the stack
        quakes.push_back(quake);
    }
    return quakes;
}

// Every quake here writes the same line but for its time, so ties fall to the ids.
TEST(SortByTime, SortsByTimeThenIdForEveryOrder) {
    std::mt19937 random(1906);
    std::vector<int64_t> shuffled(500);
    for (int64_t& t : shuffled) t = random() % 50;  // many ties
    std::vector<int64_t> ascending = shuffled, descending = shuffled;
    std::sort(ascending.begin(), ascending.end());
    std::sort(descending.begin(), descending.end(), std::greater<>());
    std::vector<int64_t> strictlyDescending(300);
    for (size_t i = 0; i < strictlyDescending.size(); ++i) strictlyDescending[i] = 1000 - static_cast<int64_t>(i);
    // Pages of a newest-first catalogue in the wrong order, ties across the cut; and
    // rising and falling runs one after another, each run's ties kept.
    std::vector<int64_t> pages(descending.begin() + 250, descending.end());
    pages.insert(pages.end(), descending.begin(), descending.begin() + 250);
    std::vector<int64_t> runs;
    for (int run = 0; run < 9; ++run) {
        for (int64_t i = 0; i < 40; ++i) runs.push_back(run % 2 == 0 ? (i * 7 + run) % 90 / 3 * 3 : 120 - i * 3 - run);
    }
    // Halves of a newest-first catalogue swapped, cut inside a stretch of equal times and
    // starting on one; and the same runs a step out of order, which must still be merged.
    const std::vector<int64_t> tiedPages = {5, 5, 3, 3, 3, 9, 9, 8, 8, 5, 5};
    const std::vector<int64_t> pagesOverlapping = {5, 5, 3, 3, 3, 9, 9, 8, 8, 4, 4};
    const std::vector<std::vector<int64_t>> cases = {{},     {7},  ascending, descending, strictlyDescending, shuffled,
                                                     pages, runs, tiedPages, pagesOverlapping};
    for (const std::vector<int64_t>& times : cases) {
        SCOPED_TRACE(times.size());
        std::vector<ImportedQuake> ours = withTimes(times);
        std::vector<ImportedQuake> expected = ours;
        std::sort(expected.begin(), expected.end(), [](const ImportedQuake& a, const ImportedQuake& b) {
            return a.hundredths != b.hundredths ? a.hundredths < b.hundredths : a.id < b.id;
        });
        sortByTime(ours);
        ASSERT_EQ(ours.size(), expected.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].hundredths, expected[i].hundredths);
            EXPECT_EQ(ours[i].id, expected[i].id);
        }
    }
}

// Events of one centisecond that differ in place, magnitude or depth as written come out in
// one order whichever order they are given in, as a fetch's segments and a file of the same
// answers give them; the id decides only between equal lines.
TEST(SortByTime, TiesTakeOneOrderWhateverTheInputOrder) {
    const auto quake = [](int64_t hundredths, double latitude, double longitude, double magnitude, double depth,
                          const char* id) {
        ImportedQuake q{};
        q.hundredths = hundredths;
        q.latitude = latitude;
        q.longitude = longitude;
        q.magnitude = magnitude;
        q.hasMagnitude = true;
        q.depthKm = depth;
        q.id = id;
        return q;
    };
    const std::vector<ImportedQuake> sorted = {
        quake(100, 35.5, -117.25, 2.5, 8.0, "early"),
        quake(200, 34.1, -118.5, 3.1, 5.0, "b"),    // latitude first
        quake(200, 35.5, -117.25, 2.0, 8.0, "a"),   // then longitude, written as text ("-117" < "-118")
        quake(200, 35.5, -118.5, 2.0, 8.0, "c"),
        quake(200, 35.5, -118.5, 2.7, 1.0, "d"),    // then magnitude
        quake(200, 35.5, -118.5, 2.7, 3.0, "e"),    // then depth
        quake(200, 35.5, -118.5, 2.7, 3.001, "f"),  // the same line as e's: by id
        quake(300, 36.0, -117.0, 4.0, 10.0, "late"),
    };
    std::vector<size_t> order(sorted.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::mt19937 random(1971);
    // Ascending, descending (a falling run reversed) and shuffled (the general sort).
    std::vector<std::vector<size_t>> orders = {order, std::vector<size_t>(order.rbegin(), order.rend())};
    for (int shuffle = 0; shuffle < 20; ++shuffle) {
        std::shuffle(order.begin(), order.end(), random);
        orders.push_back(order);
    }
    for (const std::vector<size_t>& given : orders) {
        std::vector<ImportedQuake> quakes;
        std::string trace;
        for (size_t i : given) {
            quakes.push_back(sorted[i]);
            trace += sorted[i].id + " ";
        }
        SCOPED_TRACE(trace);
        sortByTime(quakes);
        ASSERT_EQ(quakes.size(), sorted.size());
        for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(quakes[i].id, sorted[i].id) << i;
    }
}

}  // namespace
