#pragma once

#include <string>
#include <string_view>

namespace quill {

// The simulator writes its texts in Windows-1252; lists keep those bytes and
// only what shows them to a person decodes them.
char32_t Windows1252ToUnicode(unsigned char byte);
void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes);
// One character of the Basic Multilingual Plane as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

} // namespace quill
