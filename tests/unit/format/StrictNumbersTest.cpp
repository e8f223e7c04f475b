// The tools' number reading: the plain decimals catalogues write take a short way, which must
// give the very double (and the same refusals) that fast_float's reading gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include <fast_float/fast_float.h>

#include "format/StrictNumbers.h"

namespace {

// The reading every text got before the short way: trimmed, a '+' dropped, fast_float, the
// whole text one finite number.
bool fastFloatReading(std::string_view text, double& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

void expectSameReading(const std::string& text) {
    double ours = 12345.0, theirs = 12345.0;
    const bool ok = parseStrictDouble(text, ours);
    ASSERT_EQ(ok, fastFloatReading(text, theirs)) << '"' << text << '"';
    if (ok) {
        ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << '"' << text << "\": " << ours << " against " << theirs;
    }
}

TEST(ParseDouble, ReadsAsFastFloatDoes) {
    const char* const edges[] = {
        "33.6348500", "-118.6273040", "626.81", "0.1", "-0", "-0.0", "0", "5.", ".5", "-.5", "1e3", "+2.5", " 7 \t",
        "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000001", "0.0000000000000001",
        "999999999999999", "-999999999999.999", "", "-", "+", ".", "1.2.3", "nan", "inf", "1,5", "--1", "+-1", "0x10",
        "1 2", "00000000000000000001.5",
    };
    for (const char* text : edges) expectSameReading(text);
    std::mt19937_64 random(1906);
    for (int i = 0; i < 100000; ++i) {
        // 1 to 17 digits with the point anywhere (or none), half of them negative.
        const int count = 1 + static_cast<int>(random() % 17);
        std::string text = random() % 2 == 0 ? "-" : "";
        const int point = static_cast<int>(random() % (count + 1));
        for (int d = 0; d < count; ++d) {
            if (d == point && d > 0) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        expectSameReading(text);
    }
}

}  // namespace
