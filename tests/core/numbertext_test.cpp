/*
 * Holds the fixed-point and integer writers to printf's output. Edge values and random bit
 * patterns go through the appending writer, read back from behind a prefix, and through the
 * in-place hundredths writer, and each result is compared with ExactFixed. One test compares
 * ExactFixed itself with glibc's snprintf, so the other tests can run where printf differs.
 * Integer texts are compared with snprintf directly.
 */
#include "core/numbertext.h"
#include "decimalreference.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace quill;

namespace {

using quill::testing::ExactFixed;

#ifdef __GLIBC__
std::string Printf(double value, int decimals) {
    char buffer[512];
    // 512 bytes hold the longest case: -DBL_MAX with 3 decimals is a sign, 309 integer digits, a
    // point and 3 decimals, 314 characters.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}
#endif

std::string Fixed(double value, int decimals) {
    // The prefix requires AppendFixed to add after existing text; substr(7) drops its seven
    // characters.
    std::string text = "prefix:";
    AppendFixed(text, value, decimals);
    return text.substr(7);
}

// The inline writer of a flight row's hours.
std::string Hundredths(double value) {
    char buffer[kMaxNumberText];
    // WriteHundredths returns the number of characters written, used here as the string's length.
    return std::string(buffer, WriteHundredths(buffer, value));
}

float FloatFromBits(std::uint32_t bits) {
    float value;
    // memcpy copies the bit pattern unchanged, so any pattern, NaNs and subnormals included,
    // becomes a value.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double DoubleFromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Values where a fixed form is easily got wrong: halves exactly between two
// outputs, values just beside them, signed zeros, the limits of float and
// double, subnormals and the edge of exactly representable integers.
std::vector<double> EdgeValues() {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.125,
                                  0.375,
                                  -0.125,
                                  2.5,
                                  0.25,
                                  0.05,
                                  0.15,
                                  0.005,
                                  0.015,
                                  2.675,
                                  9.995,
                                  99.995,
                                  9999.995,
                                  9999.994999999,
                                  10000.0,
                                  10000.005,
                                  -0.001,
                                  -0.04,
                                  -0.05,
                                  0.7,
                                  1e15 + 0.5,
                                  4503599627370495.5,
                                  9007199254740991.0,
                                  9007199254740992.0,
                                  9007199254740993.0,
                                  1e300,
                                  -1e300,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  DBL_MIN,
                                  DBL_TRUE_MIN,
                                  FLT_MAX,
                                  -FLT_MAX,
                                  FLT_MIN,
                                  FLT_TRUE_MIN,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::nan(""),
                                  -std::nan("")};
    // Each float is added as itself, negated, and with its neighbours one step toward zero and one
    // step up, all widened to double; the 19 floats give 76 values.
    for (float f :
         {0.005f, 0.015f, 0.045f, 0.125f, 0.7f, 1.7f, 2.675f, 3.3333333f, 0.995f, 1.005f, 1e10f,
          1e-10f, 16777216.0f, 16777217.0f, 9.995f, 99.995f, 9999.99f, 9999.995f, 10000.0f})
        for (double v : {static_cast<double>(f), -static_cast<double>(f),
                         static_cast<double>(std::nextafter(f, 0.0f)),
                         static_cast<double>(std::nextafter(f, 1e30f))})
            values.push_back(v);
    return values;
}

} // namespace

TEST(NumberText, FixedMatchesPrintfOnEdgeValues) {
    for (double value : EdgeValues()) {
        // AppendFixed is checked at one and two decimals; the inline writer only writes two.
        for (int decimals : {1, 2})
            EXPECT_EQ(Fixed(value, decimals), ExactFixed(value, decimals))
                << "value " << value << " with " << decimals << " decimals";
        EXPECT_EQ(Hundredths(value), ExactFixed(value, 2)) << "value " << value << " inline";
    }
}

TEST(NumberText, TheReferenceIsWhatGlibcPrintfWrites) {
#ifndef __GLIBC__
    GTEST_SKIP() << "held to glibc's printf only; mingw's writes nan for a negative NaN";
#else
    std::vector<double> values = EdgeValues();
    // Random 64-bit patterns reach every exponent and NaNs and infinities of either sign; the
    // fixed seed keeps runs repeatable, and hexfloat in the message shows the exact bits.
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i)
        values.push_back(DoubleFromBits(random()));
    for (double value : values)
        for (int decimals : {0, 1, 2, 3})
            ASSERT_EQ(ExactFixed(value, decimals), Printf(value, decimals))
                << "bits " << std::hexfloat << value;
#endif
}

TEST(NumberText, FixedMatchesPrintfOnRandomFloatsAndTheirDifferences) {
    // The lists print single-precision hours, differences of two of them taken
    // in double precision, and single-precision sums: every exponent occurs in
    // a damaged file, so the bit patterns are drawn whole.
    std::mt19937 random(20240611);
    int mismatches = 0;
    // Stops after ten mismatches so a broken writer does not flood the output.
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        // Odd i draws a from whole bit patterns, even i from hundredths below 1000; b is
        // thousandths below 10 unless i is a multiple of 3, when it is a whole bit pattern too.
        const float a =
            i % 2 ? FloatFromBits(random()) : static_cast<float>(random() % 100000) / 100.0f;
        const float b =
            i % 3 ? static_cast<float>(random() % 10000) / 1000.0f : FloatFromBits(random());
        const double difference = static_cast<double>(a) - b;
        for (double value : {static_cast<double>(a), difference}) {
            for (int decimals : {1, 2}) {
                const std::string expected = ExactFixed(value, decimals);
                const std::string actual = Fixed(value, decimals);
                // At one decimal there is no inline writer, so its check is set to pass.
                const std::string inlined = decimals == 2 ? Hundredths(value) : expected;
                if (actual != expected || inlined != expected) {
                    ADD_FAILURE() << "value " << value << ": " << actual << " and " << inlined
                                  << " instead of " << expected;
                    ++mismatches;
                }
            }
        }
    }
}

TEST(NumberText, FixedMatchesPrintfOnRandomDoubles) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const double value = DoubleFromBits(random());
        // NaN patterns are passed over here; the edge values carry NaNs of both signs.
        if (std::isnan(value))
            continue;
        ASSERT_EQ(Fixed(value, 2), ExactFixed(value, 2)) << "bits " << std::hexfloat << value;
        ASSERT_EQ(Hundredths(value), ExactFixed(value, 2)) << "bits " << std::hexfloat << value;
    }
}

TEST(NumberText, IntegersMatchPrintf) {
    char buffer[32];
    // INT_MIN is included because its magnitude does not fit in std::int32_t.
    for (std::int32_t value : {0, 1, -1, 9, 10, 99, 100, -100, 65535, INT_MAX, INT_MIN}) {
        std::snprintf(buffer, sizeof buffer, "%d", value);
        EXPECT_EQ(IntText(value), buffer);
    }
    // Every value below 200, then steps of 97 up to 70000, at widths 2 and 4: values with more
    // digits than the width must come out whole, as %0*u writes them, so 12345 at width 4 gives
    // 12345.
    for (unsigned value = 0; value < 70000; value += value < 200 ? 1 : 97) {
        for (int width : {2, 4}) {
            std::snprintf(buffer, sizeof buffer, "%0*u", width, value);
            std::string text;
            AppendZeroPadded(text, value, width);
            ASSERT_EQ(text, buffer) << value << " width " << width;
        }
    }
}
