#pragma once

#include "isotime.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// What Quillmere takes from one flight of Little Navmap's logbook, read
// from its database or its CSV export. Texts are UTF-8 as the file has
// them; a value the row lacks (an empty field, NULL, a column the database
// does not have, a number or time that does not parse) is empty or none.
struct LittleNavmapFlight {
    std::string aircraftName;
    std::string aircraftType; // ICAO type designator, "B738"
    std::string aircraftRegistration;
    std::string departureIdent;
    std::string destinationIdent;
    std::optional<double> departureLongitude; // degrees (lonx)
    std::optional<double> departureLatitude;  // degrees (laty)
    std::optional<double> destinationLongitude;
    std::optional<double> destinationLatitude;
    std::optional<IsoTime> departureTime;    // real time, with its offset in newer logbooks
    std::optional<IsoTime> departureTimeSim; // simulator time, UTC
    std::optional<IsoTime> destinationTime;
    std::optional<IsoTime> destinationTimeSim;
    std::optional<double> distanceFlown; // NM
    std::string description;             // its line breaks as spaces
    std::string simulator;               // "MSFS", "MSFS24", "P3DV5", "XP12"

    friend bool operator==(const LittleNavmapFlight&, const LittleNavmapFlight&) = default;
};

// The flight and its texts hold during the call only.
using LittleNavmapFlightHandler = std::function<void(const LittleNavmapFlight&)>;

// The columns of the logbook table after logbook_id, in their order, which is
// also the order of the CSV export's fields.
inline constexpr std::size_t kLittleNavmapColumnCount = 36;
extern const std::array<std::string_view, kLittleNavmapColumnCount> kLittleNavmapColumns;

// The columns a flight is made of, by their place in kLittleNavmapColumns.
enum class LittleNavmapColumn : std::size_t {
    AircraftName = 0,
    AircraftType = 1,
    AircraftRegistration = 2,
    DistanceFlown = 13,
    DepartureIdent = 14,
    DepartureLonx = 17,
    DepartureLaty = 18,
    DepartureTime = 20,
    DepartureTimeSim = 21,
    DestinationIdent = 22,
    DestinationLonx = 25,
    DestinationLaty = 26,
    DestinationTime = 28,
    DestinationTimeSim = 29,
    Simulator = 31,
    Description = 32,
};
bool IsLittleNavmapFlightColumn(std::size_t index);

// One row as a reader holds it.
class LittleNavmapRow {
public:
    virtual ~LittleNavmapRow() = default;
    // None for a value the row lacks.
    virtual std::optional<std::string_view> Text(LittleNavmapColumn column) const = 0;
    // The value as a number; by default its text, read as the CSV writes it.
    virtual std::optional<double> Number(LittleNavmapColumn column) const;
};

// The row's values into flight, whose strings keep their storage from row to row.
void ReadLittleNavmapFlight(const LittleNavmapRow& row, LittleNavmapFlight& flight);

// A decimal number with '.' as the decimal point and blanks around it
// allowed; none for anything else, an infinity or NaN.
std::optional<double> ParseDecimal(std::string_view text);

// Whether a CSV header's field is the given column's name: compared in
// lower case, spaces and underscores left out.
bool IsLittleNavmapHeaderName(std::string_view field, std::string_view column);

} // namespace quill
