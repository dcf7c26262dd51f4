/*
 * Maps any LittleNavmapRow onto a LittleNavmapFlight through the LittleNavmapColumn values, so the
 * database and CSV readers share it. It also holds the column-name table both use, ParseDecimal
 * for numbers written as text, and IsLittleNavmapHeaderName for recognizing a CSV header.
 * ReadLittleNavmapFlight calls only Text and Number, so a row type only has to answer those.
 */
#include "littlenavmaprows.h"

#include "core/asciicase.h"

#include <charconv>
#include <cmath>

namespace quill {

// Order matters: a LittleNavmapColumn value is an index here, so DepartureIdent, which is 14,
// names "departure_ident".
const std::array<std::string_view, kLittleNavmapColumnCount> kLittleNavmapColumns = {
    "aircraft_name",
    "aircraft_type",
    "aircraft_registration",
    "flightplan_number",
    "flightplan_cruise_altitude",
    "flightplan_file",
    "performance_file",
    "block_fuel",
    "trip_fuel",
    "used_fuel",
    "is_jetfuel",
    "grossweight",
    "distance",
    "distance_flown",
    "departure_ident",
    "departure_name",
    "departure_runway",
    "departure_lonx",
    "departure_laty",
    "departure_alt",
    "departure_time",
    "departure_time_sim",
    "destination_ident",
    "destination_name",
    "destination_runway",
    "destination_lonx",
    "destination_laty",
    "destination_alt",
    "destination_time",
    "destination_time_sim",
    "route_string",
    "simulator",
    "description",
    "flightplan",
    "aircraft_perf",
    "aircraft_trail",
};

namespace {

// A missing value clears the string, so nothing from the previous row is left.
void AssignText(std::string& to, std::optional<std::string_view> text) {
    if (text)
        to.assign(*text);
    else
        to.clear();
}

// Each line break (CR LF, LF or CR) as one space.
void AssignLines(std::string& to, std::optional<std::string_view> text) {
    // For example, "a\r\nb\rc\n" becomes "a b c ", because the CR of a CR LF pair is skipped and
    // the LF becomes the space.
    to.clear();
    if (!text)
        return;
    to.reserve(text->size());
    for (std::size_t i = 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n')
            continue;
        to.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
}

std::optional<IsoTime> TimeOf(std::optional<std::string_view> text) {
    return text ? ParseIsoTime(*text) : std::nullopt;
}

} // namespace

bool IsLittleNavmapFlightColumn(std::size_t index) {
    // The cases are the enum's 16 members, so every other index, such as 5 (flightplan_file), is
    // false.
    switch (static_cast<LittleNavmapColumn>(index)) {
    case LittleNavmapColumn::AircraftName:
    case LittleNavmapColumn::AircraftType:
    case LittleNavmapColumn::AircraftRegistration:
    case LittleNavmapColumn::DistanceFlown:
    case LittleNavmapColumn::DepartureIdent:
    case LittleNavmapColumn::DepartureLonx:
    case LittleNavmapColumn::DepartureLaty:
    case LittleNavmapColumn::DepartureTime:
    case LittleNavmapColumn::DepartureTimeSim:
    case LittleNavmapColumn::DestinationIdent:
    case LittleNavmapColumn::DestinationLonx:
    case LittleNavmapColumn::DestinationLaty:
    case LittleNavmapColumn::DestinationTime:
    case LittleNavmapColumn::DestinationTimeSim:
    case LittleNavmapColumn::Simulator:
    case LittleNavmapColumn::Description:
        return true;
    }
    return false;
}

std::optional<double> LittleNavmapRow::Number(LittleNavmapColumn column) const {
    const std::optional<std::string_view> text = Text(column);
    return text ? ParseDecimal(*text) : std::nullopt;
}

// Every field is overwritten on each call, so a reused flight keeps nothing from the previous row.
void ReadLittleNavmapFlight(const LittleNavmapRow& row, LittleNavmapFlight& flight) {
    using C = LittleNavmapColumn;
    AssignText(flight.aircraftName, row.Text(C::AircraftName));
    AssignText(flight.aircraftType, row.Text(C::AircraftType));
    AssignText(flight.aircraftRegistration, row.Text(C::AircraftRegistration));
    AssignText(flight.departureIdent, row.Text(C::DepartureIdent));
    AssignText(flight.destinationIdent, row.Text(C::DestinationIdent));
    flight.departureLongitude = row.Number(C::DepartureLonx);
    flight.departureLatitude = row.Number(C::DepartureLaty);
    flight.destinationLongitude = row.Number(C::DestinationLonx);
    flight.destinationLatitude = row.Number(C::DestinationLaty);
    flight.departureTime = TimeOf(row.Text(C::DepartureTime));
    flight.departureTimeSim = TimeOf(row.Text(C::DepartureTimeSim));
    flight.destinationTime = TimeOf(row.Text(C::DestinationTime));
    flight.destinationTimeSim = TimeOf(row.Text(C::DestinationTimeSim));
    flight.distanceFlown = row.Number(C::DistanceFlown);
    AssignLines(flight.description, row.Text(C::Description));
    AssignText(flight.simulator, row.Text(C::Simulator));
}

std::optional<double> ParseDecimal(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // from_chars takes no '+', which a number may still be written with.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    double value = 0;
    // general allows an exponent, so "1e3" gives 1000. A partial parse such as "1,5" fails the end
    // check, and "inf" or "nan" parse but fail isfinite.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsLittleNavmapHeaderName(std::string_view field, std::string_view column) {
    // Walks both texts together, skipping spaces and underscores in the field and underscores in
    // the column. The column is compared as written, in lower case. "Departure Ident" and
    // "departureident" both match "departure_ident", while an empty field matches nothing.
    std::size_t at = 0;
    for (const char c : field) {
        if (c == ' ' || c == '_')
            continue;
        while (at < column.size() && column[at] == '_')
            ++at;
        if (at == column.size() || AsciiLower(c) != column[at])
            return false;
        ++at;
    }
    while (at < column.size() && column[at] == '_')
        ++at;
    return at == column.size();
}

} // namespace quill
