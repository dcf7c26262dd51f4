#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// A path as a message shows it: every control character (bytes 0x01 to 0x1F
// and 0x7F) as a backslash and three octal digits, so a message stays one
// line whatever the name holds.
std::string MessagePath(const std::filesystem::path& path);
std::string WithOctalControls(std::string_view text);

} // namespace quill
