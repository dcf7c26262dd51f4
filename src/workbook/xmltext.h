#pragma once

#include "core/textencoding.h"

#include <string>
#include <string_view>

namespace quill {

// Appends logbook text (Windows-1252 or UTF-8 bytes) as the text of a
// workbook cell: in UTF-8 as the window shows it, '<', '>' and '&' as entities,
// and what XML 1.0 cannot hold (control characters other than tab and line
// feed; carriage return, which XML readers would turn into a line feed) as
// _xHHHH_. An underscore that would itself begin such an escape (_x, four hex
// digits, _) is written as _x005F_, so that every reader gets the text back.
void AppendCellText(std::string& out, std::string_view bytes,
                    TextEncoding encoding = TextEncoding::Windows1252);

// Whether the text needs xml:space="preserve" to keep its whitespace: one
// that begins or ends with white space, or holds a tab or a line break.
bool NeedsSpacePreserved(std::string_view bytes);

} // namespace quill
