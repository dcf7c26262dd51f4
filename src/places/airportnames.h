#pragma once

#include "core/texttable.h"

#include <string>
#include <string_view>

namespace quill {

// The airports list with "Name", "City" and "Country" (the two-letter code)
// after its own columns, rows in the same order. As every list cell they are
// Windows-1252 (a character outside it as '?'); an unknown code gets empty
// cells, never a near airport's name.
TextTable AirportListWithNames(const TextTable& airports);

// UTF-8 as Windows-1252: a character the code page lacks, and a byte that is
// not UTF-8, as '?'.
void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8);

} // namespace quill
