#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace quill {

namespace {

constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0};
// 10^d is 5^d * 2^d, and multiplying by 5^d needs this many bits more.
constexpr int kScaleBits[] = {0, 3, 5, 7};
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 52) - 1;

// At 2^52 and above a double has no fraction left to round.
constexpr double kTwoTo52 = 4503599627370496.0;

// The decimal digits of value, ending at end; returns where they begin.
char* DigitsBefore(char* end, std::uint64_t value) {
    while (value >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value != 0)
        *--end = static_cast<char>('0' + value);
    return end;
}

char* CopyFrom(char* at, const char* begin, const char* end) {
    const auto length = static_cast<std::size_t>(end - begin);
    std::memcpy(at, begin, length);
    return at + length;
}

// The digits of value written forward at `at`.
char* WriteDigits(char* at, std::uint64_t value) {
    int digits = 1;
    for (std::uint64_t bound = 10; digits < 20 && value >= bound; bound *= 10)
        ++digits;
    char* const end = at + digits;
    if (value == 0)
        *at = '0';
    else
        DigitsBefore(end, value);
    return end;
}

// value * 10^decimals is a double without rounding when the significand of
// value keeps enough low zero bits for the factor 5^decimals: always so for a
// float (24 bits) or the difference of two floats of like size. Subnormals
// take the general path.
bool ScalesExactly(double value, int decimals) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t exponent = (bits >> 52) & 0x7FF;
    if (exponent == 0)
        return value == 0.0;
    const std::uint64_t lowBits = (std::uint64_t{1} << kScaleBits[decimals]) - 1;
    return exponent != 0x7FF && (bits & kMantissaMask & lowBits) == 0;
}

// The fixed form of value when value * 10^decimals is a double without
// rounding and below 2^52: the correctly rounded decimal is then that product
// rounded to an integer, halves to even as printf does in the default
// rounding mode, which is also what adding and taking away 2^52 does.
// Returns nullptr for values that need the general path. The decimals are a
// constant, so that the divisions by their power of ten become multiplies.
template <int kDecimals> char* WriteFixedExact(char* at, double value) {
    if (!ScalesExactly(value, kDecimals))
        return nullptr;
    const double scaled = std::fabs(value * kPowersOfTen[kDecimals]);
    if (!(scaled < kTwoTo52))
        return nullptr;
    // Rounded to an integer here, in the current rounding mode.
    const auto units = static_cast<std::uint64_t>((scaled + kTwoTo52) - kTwoTo52);
    constexpr auto kDivisor = static_cast<std::uint64_t>(kPowersOfTen[kDecimals]);

    if (std::signbit(value))
        *at++ = '-';
    const std::uint64_t whole = units / kDivisor;
    // Most figures are hours below a hundred: their digits without a loop.
    if (whole < 10) {
        *at++ = static_cast<char>('0' + whole);
    } else if (whole < 100) {
        std::memcpy(at, kDigitPairs + 2 * whole, 2);
        at += 2;
    } else {
        at = WriteDigits(at, whole);
    }
    if constexpr (kDecimals == 0) {
        return at;
    } else {
        *at++ = '.';
        std::uint64_t fraction = units % kDivisor;
        if constexpr (kDecimals == 2) {
            std::memcpy(at, kDigitPairs + 2 * fraction, 2);
            return at + 2;
        }
        for (int i = kDecimals - 1; i >= 0; --i) {
            at[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        return at + kDecimals;
    }
}

char* WriteFixedExact(char* at, double value, int decimals) {
    switch (decimals) {
    case 0:
        return WriteFixedExact<0>(at, value);
    case 1:
        return WriteFixedExact<1>(at, value);
    case 2:
        return WriteFixedExact<2>(at, value);
    case 3:
        return WriteFixedExact<3>(at, value);
    default:
        return nullptr;
    }
}

} // namespace

char* WriteInt(char* at, std::int32_t value) {
    constexpr std::ptrdiff_t kMostChars = 11; // "-2147483648"
    return std::to_chars(at, at + kMostChars, value).ptr;
}

char* WriteFixed(char* at, double value, int decimals) {
    if (std::isnan(value)) {
        const std::string_view nan = std::signbit(value) ? "-nan" : "nan";
        return CopyFrom(at, nan.data(), nan.data() + nan.size());
    }
    if (char* end = WriteFixedExact(at, value, decimals))
        return end;
    return std::to_chars(at, at + kMaxNumberText, value, std::chars_format::fixed, decimals).ptr;
}

char* WriteZeroPadded(char* at, unsigned value, int width) {
    // The date's and time's fields, two pairs of digits at most.
    if (width == 2 && value < 100) {
        std::memcpy(at, kDigitPairs + 2 * value, 2);
        return at + 2;
    }
    if (width == 4 && value < 10000) {
        std::memcpy(at, kDigitPairs + 2 * (value / 100), 2);
        std::memcpy(at + 2, kDigitPairs + 2 * (value % 100), 2);
        return at + 4;
    }
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (auto length = end - digits; length < width; ++length)
        *at++ = '0';
    return CopyFrom(at, digits, end);
}

void AppendInt(std::string& out, std::int32_t value) {
    char buffer[16];
    out.append(buffer, WriteInt(buffer, value));
}

void AppendFixed(std::string& out, double value, int decimals) {
    char buffer[kMaxNumberText];
    out.append(buffer, WriteFixed(buffer, value, decimals));
}

void AppendZeroPadded(std::string& out, unsigned value, int width) {
    char buffer[16];
    out.append(buffer, WriteZeroPadded(buffer, value, width));
}

std::string IntText(std::int32_t value) {
    std::string text;
    AppendInt(text, value);
    return text;
}

std::string FixedText(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

} // namespace quill
