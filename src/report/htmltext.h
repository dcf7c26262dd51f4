#pragma once

#include "core/textencoding.h"

#include <string>
#include <string_view>

namespace quill {

// Text as HTML character data or a quoted attribute value: &, <, >, " and '
// as references, control characters as blanks, so that no text becomes markup.
// A logbook's bytes in Windows-1252 are decoded to UTF-8 on the way.
void AppendHtmlLogbookText(std::string& out, std::string_view text,
                           TextEncoding encoding = TextEncoding::Windows1252);
// Text that is meant to be UTF-8 (a file name, the program's own words); a
// byte that does not form UTF-8 shows as U+FFFD.
void AppendHtmlText(std::string& out, std::string_view utf8);

} // namespace quill
