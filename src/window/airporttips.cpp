/*
 * Decides which list cells get an airport tooltip and what it says, by looking the cell's code up
 * in the airport table.
 */
#include "airporttips.h"

#include "places/airports.h"

#include <optional>

namespace quill {

namespace {

constexpr std::size_t kAirportColumn = 0;
constexpr std::size_t kFromColumn = 4;
constexpr std::size_t kToColumn = 5;

} // namespace

bool IsAirportColumn(ListKind kind, std::size_t column) {
    switch (kind) {
    case ListKind::Airports:
        return column == kAirportColumn;
    case ListKind::Logbook:
        // In the logbook, columns 4 and 5 hold codes. The statistics and planes lists have no
        // airport column.
        return column == kFromColumn || column == kToColumn;
    case ListKind::Statistics:
    case ListKind::Planes:
        break;
    }
    return false;
}

std::string AirportTip(std::string_view code) {
    const std::optional<Airport> airport = FindAirport(code);
    // An unknown code gives an empty text, which means no tip.
    return airport ? AirportDescription(*airport) : std::string();
}

} // namespace quill
