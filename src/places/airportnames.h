#pragma once

#include "core/texttable.h"

#include <string>
#include <string_view>

namespace quill {

// How the names are written into a list's cells: as every list cell in
// Windows-1252 (a character outside it as '?'), or as the data holds them in
// UTF-8, for a list whose other cells were decoded too.
// The airports list with "Name", "City" and "Country" (the two-letter code)
// after its own columns, rows in the same order. An unknown code gets empty
// cells, never a near airport's name.
// The names are in the list's own encoding.
TextTable AirportListWithNames(const TextTable& airports);

} // namespace quill
