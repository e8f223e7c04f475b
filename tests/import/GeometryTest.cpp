// The importer's pure steps: box clipping and thinning of rings, ISO times, Gregorian
// dates, and city names made safe for the viewer.
#include <gtest/gtest.h>

#include "common/CivilTime.h"
#include "import/IsoTime.h"
#include "import/RingGeometry.h"
#include "import/ViewerFiles.h"

namespace {

// Rings as (longitude, latitude) pairs, the way GeoJSON writes them, to keep tables short.
GeoRing ring(std::initializer_list<std::pair<double, double>> lonLat) {
    GeoRing points;
    for (const auto& [lon, lat] : lonLat) points.push_back(GeoPoint{lat, lon});
    return points;
}

std::string text(const GeoRing& points) {
    std::string out;
    for (const GeoPoint& p : points) {
        char item[64];
        std::snprintf(item, sizeof item, "(%g %g)", p.longitude, p.latitude);
        out += item;
    }
    return out;
}

std::vector<std::string> texts(const std::vector<GeoRing>& rings) {
    std::vector<std::string> out;
    for (const GeoRing& r : rings) out.push_back(text(r));
    return out;
}

struct ClipCase {
    const char* name;
    GeoRing input;
    Region box;
    std::vector<std::string> expected;
};

TEST(ClipRingToRegion, Table) {
    const Region unit{0, 0, 10, 10};
    const ClipCase cases[] = {
        {"inside is unchanged", ring({{1, 1}, {2, 1}, {2, 2}}), unit, {"(1 1)(2 1)(2 2)"}},
        {"outside vanishes", ring({{11, 1}, {12, 1}, {12, 2}}), unit, {}},
        {"cut at a corner follows the box edges", ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}}), unit,
         {"(5 10)(5 5)(10 5)(10 10)"}},
        {"cut through one side", ring({{-5, 2}, {5, 2}, {5, 4}, {-5, 4}}), unit, {"(0 2)(5 2)(5 4)(0 4)"}},
        {"around the whole box becomes the box", ring({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}), unit,
         {"(0 10)(0 0)(10 0)(10 10)"}},
        {"a vertex on the edge is not doubled", ring({{10, 5}, {12, 3}, {12, 7}}), unit, {}},
        // Source longitudes in -180..180 meet a box in degrees east, and the result is in the box's range.
        {"box in degrees east", ring({{-120, 35}, {-118, 35}, {-118, 37}, {-120, 37}}), Region{235, 31, 247, 43},
         {"(240 35)(242 35)(242 37)(240 37)"}},
        // A ring that crosses the date line, as a source may split it, is unwrapped before clipping.
        {"across the date line", ring({{179, 1}, {-179, 1}, {-179, 3}, {179, 3}}), Region{170, 0, 190, 10},
         {"(179 1)(181 1)(181 3)(179 3)"}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(clipRingToRegion(c.input, c.box)), c.expected);
    }
}

TEST(ThinRing, KeepsPointsTheSpacingApart) {
    const GeoRing dense = ring({{0, 0}, {0.4, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 0.3}});
    EXPECT_EQ(text(thinRing(dense, 0.9)), "(0 0)(1 0)(2 0)(2 1)(2 2)(1 2)(0 2)");  // (0 0.3) lies near the start
    EXPECT_EQ(text(thinRing(dense, 0.0)), text(dense));
    EXPECT_TRUE(thinRing(dense, 5.0).empty());  // fewer than 3 points are no ring
}

struct TimeCase {
    const char* text;
    bool valid;
    const char* expected;  // "YYYY-MM-DD HHMMSS.hh" in UTC
};

TEST(ParseIsoTime, Table) {
    const TimeCase cases[] = {
        {"2018-02-07T01:26:13.840Z", true, "2018-02-07 012613.84"},
        {"2018-02-07T01:26:13.849Z", true, "2018-02-07 012613.84"},  // cut, not rounded
        {"2018-02-07T23:59:59.999999", true, "2018-02-07 235959.99"},
        {"2018-02-07 01:26:13.5", true, "2018-02-07 012613.50"},
        {"2018-02-07T01:26", true, "2018-02-07 012600.00"},
        {"2018-02-07", true, "2018-02-07 000000.00"},
        {"2018-02-07T00:30:00+01:00", true, "2018-02-06 233000.00"},
        {"2018-02-07T23:30:00-0130", true, "2018-02-08 010000.00"},
        {"2016-02-29T12:00:00Z", true, "2016-02-29 120000.00"},
        {"2016-12-31T23:59:60Z", true, "2016-12-31 235959.99"},  // a leap second stays in its day
        {"1969-12-31T23:59:59.99Z", true, "1969-12-31 235959.99"},
        {"2018-02-29T00:00:00Z", false, ""},
        {"1900-02-29", false, ""},
        {"2018-13-01", false, ""},
        {"2018-02-07T24:00:00", false, ""},
        {"2018-02-07T01:26:13.", false, ""},
        {"2018-02-07T01:26:13Zjunk", false, ""},
        {"07/02/2018", false, ""},
        {"", false, ""},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t hundredths = 0;
        ASSERT_EQ(parseIsoTime(c.text, hundredths), c.valid);
        if (!c.valid) continue;
        const CivilTime time = civilFromHundredths(hundredths);
        char clock[10];
        formatClock(time, clock);
        char shown[40];
        std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %s", time.year, time.month, time.day, clock);
        EXPECT_STREQ(shown, c.expected);
    }
}

TEST(CivilTime, DaysAndBackAcrossCenturies) {
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
    for (int64_t day = -800000; day <= 800000; day += 997) {
        const CivilTime time = civilFromDays(day);
        ASSERT_TRUE(isValidDate(time.year, time.month, time.day)) << day;
        ASSERT_EQ(daysFromCivil(time.year, time.month, time.day), day);
    }
    EXPECT_TRUE(isValidDate(2000, 2, 29));
    EXPECT_FALSE(isValidDate(2100, 2, 29));
}

TEST(ViewerCityName, CommasLineBreaksAndLength) {
    EXPECT_EQ(viewerCityName("Washington, D.C."), "Washington; D.C.");
    EXPECT_EQ(viewerCityName("  Two\nLines\t"), "  Two Lines ");
    EXPECT_EQ(viewerCityName(std::string(50, 'x')), std::string(39, 'x'));
    // A two-byte character at bytes 39 and 40 is dropped whole, not split.
    EXPECT_EQ(viewerCityName(std::string(38, 'a') + "\xC3\xA9" + "b"), std::string(38, 'a'));
    EXPECT_EQ(viewerCityName(std::string(37, 'a') + "\xC3\xA9" + "b"), std::string(37, 'a') + "\xC3\xA9");
}

}  // namespace
