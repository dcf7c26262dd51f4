#pragma once

// The texts a table is written as, worked out cell by cell from the rules,
// independently of the delimited writer and the text layout.
#include "core/texttable.h"

#include <string>
#include <string_view>

namespace quill::testing {

// The export text: titles cut to 127 bytes, cells as they are, the separator
// between them, CR LF after each line; the logbook leaves out its totals row.
std::string ReferenceDelimited(const TextTable& list, bool isLogbook, char separator);

// The aligned text of quillmere-cli: the name on a line of its own, then the
// titles and rows byte by byte: controls as blanks, Windows-1252 decoded,
// columns padded to the widest cell but to at most 40 bytes, each cell
// followed by two blanks at least, trailing blanks trimmed.
std::string ReferenceAligned(std::string_view name, const TextTable& list);

} // namespace quill::testing
