// City spacing in kilometres along the Earth's surface, which degrees of longitude are not.
#include <gtest/gtest.h>

#include "import/CityChoice.h"
#include "import/ImportSteps.h"

namespace {

TEST(GreatCircleKm, Table) {
    struct Row {
        const char* name;
        double latitudeA, longitudeA, latitudeB, longitudeB, km;
    };
    const Row rows[] = {
        {"a degree along the equator", 0, 0, 0, 1, 111.195},
        {"a degree of longitude at 60 north is half that", 60, 0, 60, 1, 55.597},
        {"across the date line", 0, 179.5, 0, -179.5, 111.195},
        {"Los Angeles to San Francisco", 34.0522, -118.2437, 37.7749, -122.4194, 559.12},
        {"the same point", 35, -117, 35, -117, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(greatCircleKm(row.latitudeA, row.longitudeA, row.latitudeB, row.longitudeB), row.km, 0.01);
    }
}

TEST(SelectCities, SpacingIsKilometresNotDegrees) {
    // Two pairs 0.5 degrees of longitude apart: 55.6 km at the equator, 27.8 km at 60 north.
    std::vector<ImportedCity> cities = {{0, 0, "Equator big", 10}, {0, 0.5, "Equator small", 5},
                                        {60, 0, "North big", 8}, {60, 0.5, "North small", 4}};
    CityCounts counts;
    const std::vector<ImportedCity> kept = selectCities(cities, std::nullopt, 0, 40.0, counts);
    std::vector<std::string> names;
    for (const ImportedCity& city : kept) names.push_back(city.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Equator big", "North big", "Equator small"}));
    EXPECT_EQ(counts.tooClose, 1u);
}

// At a spacing of 180 km a label is 0.27 degrees tall and each letter 0.09 wide: the first
// half of the count is kept unless on top of one kept (within 0.135 degrees), however its
// label meets another; the rest only where their labels meet none kept.
TEST(ChooseLargestThenSpread, TheLargestFirstThenByTheirLabels) {
    const std::vector<ImportedCity> cities = {
        {0, 0, "Big", 100},
        {0.1, 0, "Suburb", 90},     // on Big: its district
        {0.2, 0, "Twin", 80},       // beyond that, kept though its label meets Big's
        {0, 0.6, "Beside", 70},     // east of the labels of Big (to 0.36) and Twin (to 0.45)
        {0.05, 0.2, "Crowded", 65}, // its label on Big's
        {-0.3, 0.1, "Under", 60},   // its label clear below Big's
        {5, 5, "Late", 50},         // after four kept
    };
    const std::vector<CityFate> fates = chooseLargestThenSpread(cities, 4, 180.0);
    const std::vector<CityFate> expected = {CityFate::kept,     CityFate::tooClose, CityFate::kept,
                                            CityFate::kept,     CityFate::tooClose, CityFate::kept,
                                            CityFate::beyondLargest};
    EXPECT_EQ(fates, expected);
}

}  // namespace
