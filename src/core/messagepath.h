#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// A path or a user's text as a message shows it: every control character
// (bytes 0x00 to 0x1F, 0x7F, the UTF-8 forms of U+0080 to U+009F, and the
// bytes 0x80 to 0x9F that are no part of well-formed UTF-8, which a terminal
// of 8-bit controls takes as C1) as backslashes and three octal digits per
// byte, so that a message stays one line and no terminal takes any of it as
// a command.
std::string MessagePath(const std::filesystem::path& path);
std::string WithOctalControls(std::string_view text);

} // namespace quill
