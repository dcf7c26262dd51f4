#pragma once

#include "core/listcolumns.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// Whether a list's column holds airport codes: the airports list's "Airport",
// the logbook's "From" and "To".
bool IsAirportColumn(ListKind kind, std::size_t column);

// What the tooltip of such a cell says: "Seattle Tacoma International
// Airport, Seattle, US" (UTF-8) for a code of the bundled table, nothing for
// any other, which stays a bare code. The cell holds the logbook's bytes.
std::string AirportTip(std::string_view code);

} // namespace quill
