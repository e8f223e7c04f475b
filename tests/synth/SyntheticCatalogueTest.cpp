// The synthetic catalogue: the same seed gives the same bytes, and the catalogue has the
// shape it promises (count, order, box, magnitudes, depths, aftershock bursts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "common/GregorianTime.h"
#include "synth/SyntheticCatalogue.h"

namespace {

// The check is an EXPECT because ASSERT macros return without a value and so compile only in void
// functions. A failed write is recorded as a test failure, and the text written so far still goes
// back to the caller.
std::string catalogue(const SynthSettings& settings) {
    std::ostringstream out;
    EXPECT_TRUE(writeSyntheticCatalogue(out, settings));
    return out.str();
}

// 20000 quakes in ten years are about 5.5 a day. The bounds in ShapeOfTheCatalogue and
// AftershocksMakeBursts are fixed numbers chosen for this size, so a change here means working
// them out again.
SynthSettings small() {
    SynthSettings settings;
    settings.quakeCount = 20000;
    settings.years = 10;
    return settings;
}

TEST(SyntheticCatalogue, SameSeedSameBytesOtherSeedOtherBytes) {
    const SynthSettings settings = small();
    const std::string first = catalogue(settings);
    EXPECT_EQ(catalogue(settings), first);
    SynthSettings other = settings;
    // Nothing but the seed differs between the two settings, so any difference in the text comes
    // from it.
    other.seed += 1;
    EXPECT_NE(catalogue(other), first);

    // The FILE* writer gives the same bytes as the stream writer.
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    ASSERT_TRUE(writeSyntheticCatalogue(memory, settings));
    // open_memstream brings buffer and size up to date only on a flush or a close, so the close
    // has to come before the comparison. The buffer then belongs to the caller, who releases it
    // with free.
    std::fclose(memory);
    EXPECT_EQ(std::string(buffer, size), first);
    std::free(buffer);
}

TEST(SyntheticCatalogue, LinesHaveTheViewerFormat) {
    SynthSettings settings = small();
    settings.quakeCount = 300;
    std::istringstream lines(catalogue(settings));
    std::string line;
    // The heading is taken off first, so that the loop below counts records alone.
    std::getline(lines, line);
    EXPECT_EQ(line, "year,month,day,time,latitude,longitude,magnitude,depth");
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        int year, month, day, hour, minute, second, hundredths;
        double latitude, longitude, depth;
        char magnitudeText[16];
        // sscanf returns how many fields it filled, and all 11 must be. The widths split a time
        // such as 134507.25 into 13, 45, 7 and 25. The magnitude is kept as text so that its
        // decimals can be counted; %15 leaves room for the closing null in the 16 bytes.
        ASSERT_EQ(std::sscanf(line.c_str(), "%4d,%2d,%2d,%2d%2d%2d.%2d,%lf,%lf,%15[^,],%lf", &year, &month, &day, &hour,
                              &minute, &second, &hundredths, &latitude, &longitude, magnitudeText, &depth),
                  11)
            << line;
        ASSERT_TRUE(isGregorianDate(year, month, day)) << line;
        ASSERT_TRUE(hour < 24 && minute < 60 && second < 60) << line;
        const std::string magnitudeField = magnitudeText;
        // For "4.5" this is 3 - 1 - 1 = 1 decimal, for "4.52" it is 4 - 1 - 1 = 2.
        const size_t decimals = magnitudeField.size() - magnitudeField.find('.') - 1;
        ASSERT_TRUE(decimals == 1 || decimals == 2) << line;
        // Coordinates with 4 decimals, depth with 2.
        const std::string fields = line.substr(line.find(',', 11) + 1);
        // In a date like 2000,01,31 followed by a comma, the commas stand at 4, 7 and 10, so a
        // search from 11 finds the one after the time and fields begins at the latitude. With
        // "38.1234," the point is at 2 and the comma at 7, which is 2 + 5.
        ASSERT_EQ(fields.find('.') + 5, fields.find(',')) << line;
        // Depth is the last field, so the last point in the line is its own.
        ASSERT_EQ(line.size() - line.rfind('.') - 1, 2u) << line;
    }
    EXPECT_EQ(count, 300);
}

TEST(SyntheticCatalogue, ShapeOfTheCatalogue) {
    const SynthSettings settings = small();
    const std::vector<SynthQuake> quakes = generateSyntheticQuakes(settings);
    // An ASSERT, so that the mean below is not taken over an empty or short list.
    ASSERT_EQ(quakes.size(), 20000u);
    const int64_t start = daysFromGregorian(settings.startYear, 1, 1) * hundredthsPerDay;
    // The end is the first moment after the last year, so it is itself outside the range. Counting
    // from dates rather than from 365-day years takes in the leap days.
    const int64_t end = daysFromGregorian(settings.startYear + settings.years, 1, 1) * hundredthsPerDay;
    double magnitudeSum = 0.0;
    for (size_t i = 0; i < quakes.size(); ++i) {
        const SynthQuake& q = quakes[i];
        ASSERT_GE(q.hundredths, start);
        ASSERT_LT(q.hundredths, end);
        // Equal times are allowed; only a step backwards fails.
        if (i > 0) {
            ASSERT_LE(quakes[i - 1].hundredths, q.hundredths);
        }
        ASSERT_GE(q.latitude, settings.region.south);
        ASSERT_LE(q.latitude, settings.region.north);
        ASSERT_GE(q.longitude, settings.region.west);
        ASSERT_LE(q.longitude, settings.region.east);
        ASSERT_GE(q.magnitude, settings.minMagnitude);
        ASSERT_LE(q.magnitude, settings.maxMagnitude);
        ASSERT_GE(q.depthKm, 0.0);
        ASSERT_LE(q.depthKm, settings.maxDepthKm);
        magnitudeSum += q.magnitude;
    }
    // Gutenberg-Richter with b = 1: Aki's estimate from the mean magnitude, allowing for the
    // rounding of magnitudes to 0.1 or 0.01.
    const double b = std::log10(std::exp(1.0)) / (magnitudeSum / quakes.size() - (settings.minMagnitude - 0.03));
    // log10(e) is about 0.434, so b is 1 when the mean lies 0.434 above the corrected minimum. The
    // tolerance lets that distance run from about 0.395 to 0.483. The 0.03 lies between half of
    // the two rounding steps, 0.005 and 0.05.
    EXPECT_NEAR(b, 1.0, 0.1);
    // Deep quakes exist when the depth range reaches the slab, but most are crustal.
    const auto deep = std::count_if(quakes.begin(), quakes.end(), [](const SynthQuake& q) { return q.depthKm > 300.0; });
    // Of 20000 quakes, the two bounds allow between 0.5% and 10% below 300 km.
    EXPECT_GT(deep, 100);
    EXPECT_LT(deep, 2000);
}

TEST(SyntheticCatalogue, AftershocksMakeBursts) {
    const std::vector<SynthQuake> quakes = generateSyntheticQuakes(small());
    // Quakes per day: background alone would give about 5.5 with a Poisson spread (a busiest
    // day of about 15 in ten years); aftershock sequences crowd some days far beyond that.
    std::map<int64_t, int> perDay;
    // Dividing by the length of a day gives all quakes of one day the same key. Days without
    // quakes get no entry, which does not matter for a maximum.
    for (const SynthQuake& q : quakes) ++perDay[q.hundredths / hundredthsPerDay];
    int busiest = 0;
    for (const auto& [day, count] : perDay) busiest = std::max(busiest, count);
    EXPECT_GT(busiest, 60);
}

TEST(SyntheticCatalogue, ShallowOnlyWhenTheDepthRangeIsCrustal) {
    SynthSettings settings = small();
    settings.maxDepthKm = 40.0;
    for (const SynthQuake& q : generateSyntheticQuakes(settings)) ASSERT_LE(q.depthKm, 40.0);
}

TEST(SyntheticCatalogue, RefusesUnusableSettings) {
    // Each case starts from fresh default settings and spoils one thing, so a refusal can be put
    // down to that change. The lambdas passed in capture nothing, which lets them convert to a
    // plain function pointer.
    const auto problem = [](void (*change)(SynthSettings&)) {
        SynthSettings settings;
        change(settings);
        return synthSettingsProblem(settings) != nullptr;
    };
    // The defaults must be accepted first; otherwise every refusal below would hold without its
    // change.
    EXPECT_FALSE(problem([](SynthSettings&) {}));
    EXPECT_TRUE(problem([](SynthSettings& s) { s.quakeCount = -1; }));
    EXPECT_TRUE(problem([](SynthSettings& s) { s.years = 0; }));
    EXPECT_TRUE(problem([](SynthSettings& s) { s.region.east = s.region.west; }));
    EXPECT_TRUE(problem([](SynthSettings& s) { s.minMagnitude = 0.0; }));
    EXPECT_TRUE(problem([](SynthSettings& s) { s.maxMagnitude = s.minMagnitude; }));
    EXPECT_TRUE(problem([](SynthSettings& s) { s.maxDepthKm = -1.0; }));
    SynthSettings bad;
    bad.years = 0;
    std::ostringstream out;
    // The refusal has to come before any output: not even the heading line may be written.
    EXPECT_FALSE(writeSyntheticCatalogue(out, bad));
    EXPECT_EQ(out.str(), "");
}

}  // namespace
