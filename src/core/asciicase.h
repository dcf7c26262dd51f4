#pragma once

#include <string>
#include <string_view>

namespace quill {

// Case folding of the letters A to Z only: the logbook's texts are 8-bit
// Windows-1252, whose other letters keep their case wherever the program
// ignores it (header sorts, option names, file names).
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

} // namespace quill
