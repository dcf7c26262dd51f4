#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace quill {

// The number texts of the lists, digit for digit what printf writes for
// "%d", "%.1f" and "%.2f" (both give the correctly rounded decimal of the
// exact binary value), without printf's format parsing.
void AppendInt(std::string& out, std::int32_t value);
void AppendFixed(std::string& out, double value, int decimals);
// "%0<width>d" for a non-negative value.
void AppendZeroPadded(std::string& out, unsigned value, int width);

std::string IntText(std::int32_t value);
std::string FixedText(double value, int decimals);

// The same texts written at `at`, which must have room for kMaxNumberText
// bytes; each returns the end of what it wrote. A double's fixed form has up
// to 309 integer digits; widths are at most 16.
constexpr std::size_t kMaxNumberText = 400;

// "00" to "99": two digits at a time.
inline constexpr char kDigitPairs[] = "00010203040506070809"
                                      "10111213141516171819"
                                      "20212223242526272829"
                                      "30313233343536373839"
                                      "40414243444546474849"
                                      "50515253545556575859"
                                      "60616263646566676869"
                                      "70717273747576777879"
                                      "80818283848586878889"
                                      "90919293949596979899";

char* WriteInt(char* at, std::int32_t value);
char* WriteFixed(char* at, double value, int decimals);
char* WriteZeroPadded(char* at, unsigned value, int width);

// "%02d" of a value below a hundred, inline for the date and time fields.
inline char* WriteTwoDigits(char* at, unsigned value) {
    std::memcpy(at, kDigitPairs + 2 * value, 2);
    return at + 2;
}

// One digit for a value below ten, two below a hundred, without a branch:
// the hours of a flight row are either, at random.
inline char* WriteOneOrTwoDigits(char* at, unsigned value) {
    const char* const pair = kDigitPairs + 2 * value;
    const unsigned skip = value < 10 ? 1 : 0;
    at[0] = pair[skip];
    at[1] = pair[1];
    return at + 2 - skip;
}

// WriteFixed(at, value, 2), inline for the figures of a flight row: a
// non-negative value below 9999.99 whose product by a hundred is a
// double without rounding (every float, and the difference of two floats of
// like size). That product, rounded to an integer halves to even as adding
// and taking away 2^52 does, is then the correctly rounded "%.2f".
inline char* WriteHundredths(char* at, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const double scaled = value * 100.0;
    if ((bits >> 63) != 0 || (bits & 0x1F) != 0 || !(scaled < 999999.0))
        return WriteFixed(at, value, 2);
    constexpr double kTwoTo52 = 4503599627370496.0;
    const auto units = static_cast<unsigned>((scaled + kTwoTo52) - kTwoTo52);
    const unsigned whole = units / 100;
    if (whole < 100) {
        at = WriteOneOrTwoDigits(at, whole);
    } else {
        at = WriteOneOrTwoDigits(at, whole / 100);
        at = WriteTwoDigits(at, whole % 100);
    }
    *at++ = '.';
    return WriteTwoDigits(at, units % 100);
}

} // namespace quill
