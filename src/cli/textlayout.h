#pragma once

#include "core/texttable.h"

#include <ostream>
#include <string_view>

namespace quill {

// A list as aligned plain text for a terminal: its name, the column titles,
// then every row, columns padded to their widest cell but to at most 40
// characters: a longer cell is written whole and shifts the rest of its row.
// Cells are decoded from Windows-1252 to UTF-8 and control characters shown
// as blanks.
void WriteAlignedTable(std::ostream& out, std::string_view name, const TextTable& list);

} // namespace quill
