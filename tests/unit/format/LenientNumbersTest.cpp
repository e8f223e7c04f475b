// The loader's number conversion against the C library's atof and atoi, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "format/LenientNumbers.h"

namespace {

uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void expectSameAsLibrary(const std::string& text) {
    double expected = std::atof(text.c_str());
    double actual = lenientAtof(text.c_str());
    ASSERT_EQ(bitsOf(actual), bitsOf(expected)) << "atof(\"" << text << "\") = " << expected << ", got " << actual;
    ASSERT_EQ(bitsOf(static_cast<float>(actual)), bitsOf(static_cast<float>(expected))) << text;
    ASSERT_EQ(lenientAtoi(text.c_str()), std::atoi(text.c_str())) << "atoi(\"" << text << "\")";
}

const char* const adversarial[] = {
    "", " ", "\t\n\v\f\r 12", "+", "-", ".", "-.", "+.e5", "e5", "0", "-0", "+0", "-0.0", "00000", "0.000",
    "12abc", "12.5.6", "1e", "1e+", "1e-", "1E5", "1e-5", "1.5e+3x", ".5", "5.", "-.5e-2", "  -34.1234",
    "0x", "0x1A", "-0X1p3", "0x1.8p-2", "0x.p1", "0xg", "00x12", "inf", "-INF", "infinity", "InFiNiTyx", "infin",
    "nan", "-nan", "NaN(123)", "nan(abc", "nan()", "1e308", "1e309", "-1e309", "1e-307", "4.9e-324", "2e-324",
    "1e-400", "2.2250738585072011e-308", "2.2250738585072014e-308", "1.7976931348623157e308",
    "1.7976931348623158e308", "9007199254740993", "9007199254740992", "18446744073709551615",
    "18446744073709551616", "12345678901234567890123", "0.1", "0.2", "0.3", "1.1", "3.4028235e38", "3.4028236e38",
    "1e39", "1e22", "1e23", "123456789012345678e-10", "1234567890123456789", "12345678901234567890",
    "0.00000000000000000000000000001", "2147483647", "2147483648", "-2147483648", "-2147483649",
    "4294967296", "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
    "99999999999999999999999", "+-1", "--1", "- 1", "1 2", "1,5", "1e0000000000000000001", "1e99999999999",
    "0e99999999999", "0.0000000000000000000000000000000000000000001e30", "7.0e-10", "8.5", "-118.2437",
    "34.0522", "700.0", "\x80" "12", "1\x80", "٣",
};

TEST(NumberConversionTest, AdversarialFormsMatchAtofAndAtoi) {
    for (const char* text : adversarial) {
        SCOPED_TRACE(text);
        expectSameAsLibrary(text);
    }
}

TEST(NumberConversionTest, RandomStringsMatchAtofAndAtoi) {
    std::mt19937_64 random(20261222);
    const std::string alphabet = "0123456789012345678901234567890123456789.....eE+-- \txXpPaAfFiInN(),";
    auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        size_t length = random() % 30;
        for (size_t k = 0; k < length; ++k) text += pick(alphabet);
        expectSameAsLibrary(text);
    }
}

TEST(NumberConversionTest, RandomDecimalsMatchAtof) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        if (random() % 3 == 0) text += random() % 2 ? "-" : "+";
        int integerDigits = static_cast<int>(random() % 12);
        for (int k = 0; k < integerDigits; ++k) text += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0) {
            text += '.';
            int fractionDigits = static_cast<int>(random() % 21);
            for (int k = 0; k < fractionDigits; ++k) text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 5 == 0) text += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
        expectSameAsLibrary(text);
    }
}

TEST(NumberConversionTest, RandomDoublesPrintedAnyWayMatchAtof) {
    std::mt19937_64 random(1);
    const char* formats[] = {"%.17g", "%.6f", "%.4f", "%.2f", "%.1f", "%.9e", "%a", "%.20g"};
    for (int i = 0; i < 100000; ++i) {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (random() % 2) value = static_cast<double>(static_cast<int64_t>(random() % 2000000) - 1000000) / 1e4;
        char text[512];
        std::snprintf(text, sizeof text, formats[random() % (sizeof formats / sizeof *formats)], value);
        expectSameAsLibrary(text);
    }
}

TEST(NumberConversionTest, PiecesAreReadAsIfCutOut) {
    struct Case {
        const char* text;
        int length;
        int expected;
    };
    const Case cases[] = {
        {"123456.78", 2, 12}, {"3456.78", 2, 34}, {" 5", 2, 5}, {"-5", 2, -5}, {"+5", 2, 5},
        {"ab", 2, 0},         {"1", 2, 1},        {"", 2, 0},   {"9x", 2, 9}, {"78", 2, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lenientAtoiPiece(c.text, c.length), c.expected);
    }
}

}  // namespace
