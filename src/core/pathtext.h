#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// Paths as UTF-8 text, the form the program keeps them in (arguments,
// settings, messages). Under mingw a path made from a std::string reads it in
// the ANSI code page and string() writes UTF-8, so a name such as "Jérôme" or
// "日本" would not survive the round trip; through char8_t it does. Elsewhere
// both ways are plain byte copies.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace quill
