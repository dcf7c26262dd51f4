#pragma once

#include <string>
#include <string_view>

namespace quill {

// UTF-8, the program's text, and UTF-16, the text of the Windows W API.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

} // namespace quill
