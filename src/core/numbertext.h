#pragma once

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

} // namespace quill
