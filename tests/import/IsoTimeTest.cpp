// ISO 8601 times as the importer reads them (--from, --to and the catalogues' time fields).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "common/GregorianTime.h"
#include "import/IsoTime.h"

namespace {

// Runs a table of texts through parseIsoTime and checks first whether each is accepted. An
// accepted time comes back as a count of hundredths of a second, which gregorianFromHundredths and
// formatClock turn into a UTC date and clock for comparison with the expected text. Offsets are
// therefore checked by their effect: 00:30 at +01:00 must show as 23:30 of the day before.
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
        // ComCat's own shape, read by its fixed positions, holds to the same rules.
        {" 2018-02-07T01:26:13.840Z ", true, "2018-02-07 012613.84"},
        {"1969-12-31T23:59:59.999Z", true, "1969-12-31 235959.99"},
        {"2016-12-31T23:59:60.500Z", true, "2016-12-31 235959.99"},
        {"2018-02-29T00:00:00.000Z", false, ""},
        {"2018-02-07T24:00:00.000Z", false, ""},
        {"2018-02-07T01:60:00.000Z", false, ""},
        {"2018-02-07T01:26:1x.840Z", false, ""},
        {"2018-02-07T01:26:13.84xZ", false, ""},
        {"2018-02-07T01:26:13.840+", false, ""},
        {"", false, ""},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at zero for each row, so a value left by the row before can't pass for this one's
        // result.
        int64_t hundredths = 0;
        // A wrong verdict ends the whole test here, so later rows go unchecked; the trace names
        // the text that failed.
        ASSERT_EQ(parseIsoTime(c.text, hundredths), c.valid);
        // A rejected text has no time to compare, and nothing is asked of hundredths after a
        // failure.
        if (!c.valid) continue;
        const GregorianTime time = gregorianFromHundredths(hundredths);
        // Exactly fits HHMMSS.hh: nine characters and the terminating null.
        char clock[10];
        formatClock(time, clock);
        char shown[40];
        std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %s", time.year, time.month, time.day, clock);
        EXPECT_STREQ(shown, c.expected);
    }
}

}  // namespace
