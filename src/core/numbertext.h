#pragma once

#include <cstddef>
#include <cstdint>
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
char* WriteInt(char* at, std::int32_t value);
char* WriteFixed(char* at, double value, int decimals);
char* WriteZeroPadded(char* at, unsigned value, int width);

} // namespace quill
