// The quake line every tool writes: the same bytes as printf's "%d,%02d,%02d,%02d%02d%02d.%02d,
// %.4f,%.4f,%.*f,%.2f", ties and negative zeros included, over random and boundary values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "common/GregorianTime.h"
#include "common/QuakeLine.h"

namespace {

std::string printfLine(int64_t hundredths, double latitude, double longitude, double magnitude, int decimals,
                       double depth) {
    const GregorianTime t = gregorianFromHundredths(hundredths);
    char line[256];
    std::snprintf(line, sizeof line, "%d,%02d,%02d,%02d%02d%02d.%02d,%.4f,%.4f,%.*f,%.2f\n", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.hundredths, latitude, longitude, decimals, magnitude, depth);
    return line;
}

std::string ourLine(int64_t hundredths, double latitude, double longitude, double magnitude, int decimals, double depth) {
    char line[quakeLineCapacity];
    const int length = formatQuakeLine(hundredths, latitude, longitude, magnitude, decimals, depth, line);
    return std::string(line, static_cast<size_t>(length));
}

TEST(QuakeLine, WritesWhatPrintfWrites) {
    // Ties of the decimal text (0.125, 2.675), values that round to a negative zero, the ends
    // of the ranges and years before 1970 and after 9999.
    const struct {
        int64_t hundredths;
        double latitude, longitude, magnitude, depth;
    } edges[] = {
        {0, 0.0, 0.0, 0.125, 0.125},
        {-1, -0.00004, -0.00005, -0.004, -0.005},
        {253402300799999 / 10, 90.0, 360.0, 10.0, 6371.0},
        {-62167219200000 / 10, -90.0, -360.0, -10.0, -1000.0},
        {151797157384, 34.49451666, -118.66716666, 2.675, 26.485},
        {1000LL * 366 * hundredthsPerDay * 30, 89.99995, 179.99995, 9.995, 0.015},
    };
    for (const auto& row : edges) {
        for (int decimals : {1, 2}) {
            SCOPED_TRACE(printfLine(row.hundredths, row.latitude, row.longitude, row.magnitude, decimals, row.depth));
            EXPECT_EQ(ourLine(row.hundredths, row.latitude, row.longitude, row.magnitude, decimals, row.depth),
                      printfLine(row.hundredths, row.latitude, row.longitude, row.magnitude, decimals, row.depth));
        }
    }
    std::mt19937_64 random(1906);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-360.0, 360.0), magnitude(-10.0, 10.0),
        depth(-1000.0, 6371.0);
    std::uniform_int_distribution<int64_t> when(-62167219200000 / 10, 253402300799999 / 10);
    for (int i = 0; i < 20000; ++i) {
        const int64_t t = when(random);
        const double la = latitude(random), lo = longitude(random), m = magnitude(random), d = depth(random);
        const int decimals = 1 + i % 2;
        ASSERT_EQ(ourLine(t, la, lo, m, decimals, d), printfLine(t, la, lo, m, decimals, d));
    }
    // Values as catalogues write them, one decimal beyond the line's and that one a 5: each
    // lies within a rounding error of a tie, where the decimal text decides.
    std::uniform_int_distribution<int> digits(0, 99999999);
    for (int i = 0; i < 20000; ++i) {
        const auto written = [&](int whole, int places) {
            char text[64];
            std::snprintf(text, sizeof text, "%s%d.%0*d5", i % 3 == 0 ? "-" : "", whole, places,
                          digits(random) % (places == 4 ? 10000 : 100));
            return std::strtod(text, nullptr);
        };
        const double la = written(digits(random) % 90, 4), lo = written(digits(random) % 360, 4);
        const double m = written(digits(random) % 10, 2), d = written(digits(random) % 700, 2);
        const int decimals = 2;
        ASSERT_EQ(ourLine(0, la, lo, m, decimals, d), printfLine(0, la, lo, m, decimals, d));
    }
}

}  // namespace
