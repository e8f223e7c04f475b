// The quakes' order for the viewer: by time, equal times in file order, whatever order the
// catalogue came in.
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

TEST(SortByTime, IsAStableSortForEveryOrder) {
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
        std::stable_sort(expected.begin(), expected.end(),
                         [](const ImportedQuake& a, const ImportedQuake& b) { return a.hundredths < b.hundredths; });
        sortByTime(ours);
        ASSERT_EQ(ours.size(), expected.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].hundredths, expected[i].hundredths);
            EXPECT_EQ(ours[i].id, expected[i].id);
        }
    }
}

}  // namespace
