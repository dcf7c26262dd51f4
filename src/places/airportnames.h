#pragma once

#include "core/texttable.h"

#include <string>
#include <string_view>

namespace quill {

// How the names are written into a list's cells: as every list cell in
// Windows-1252 (a character outside it as '?'), or as the data holds them in
// UTF-8, for a list whose other cells were decoded too.
enum class NameText { Windows1252, Utf8 };

// The airports list with "Name", "City" and "Country" (the two-letter code)
// after its own columns, rows in the same order. An unknown code gets empty
// cells, never a near airport's name.
TextTable AirportListWithNames(const TextTable& airports, NameText text = NameText::Windows1252);

// UTF-8 as Windows-1252: a character the code page lacks, and a byte that is
// not UTF-8, as '?'.
void AppendUtf8AsWindows1252(std::string& out, std::string_view utf8);

} // namespace quill
