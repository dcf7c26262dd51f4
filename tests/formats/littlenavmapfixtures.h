/*
 * Defines Little Navmap logbook rows as column-name and value pairs, each paired with the
 * LittleNavmapFlight a reader must produce from it, and writes those rows as CSV export text.
 * LogbookRows returns four rows in logbook_id order. CsvExport writes one field per entry of
 * kLittleNavmapColumns on each line, looks each field up with ValueOf and quotes it with CsvField,
 * so a column that a row does not name comes out as an empty field. ExpectFlights checks the
 * counts and then compares the flights pairwise with ExpectFlight, so a reader must hand on
 * flights in the rows' order. ExpectFlight checks only the fields it lists, so extra columns such
 * as block_fuel are written but never compared.
 */
#pragma once

// Rows of Little Navmap's logbook as the tests write them, into a CSV export
// (here) or a database (littlenavmapdatabase_test.cpp), with the flights a
// reader must make of them.
#include "formats/littlenavmaprows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill::testing {

// This is the same calendar conversion as in the ISO time tests. It is inline so that several test
// files can include the header.
inline std::int64_t Utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date = std::chrono::year{year} / month / day;
    return (date + hours{hour} + minutes{minute} + seconds{second}).time_since_epoch() / seconds{1};
}

struct LogbookRow {
    // This is the value written to logbook_id. The CSV export does not write it, but row order
    // still follows it.
    std::int64_t id = 0;
    // By column name; a column not named is empty (NULL in a database).
    std::vector<std::pair<std::string_view, std::string>> values;
    LittleNavmapFlight expected;
};

inline std::string ValueOf(const LogbookRow& row, std::string_view column) {
    // The first pair with the column's name wins. A column that is not named gives an empty
    // string, which the CSV writes as an empty field.
    for (const auto& [name, value] : row.values) {
        if (name == column)
            return value;
    }
    return {};
}

// In logbook_id order.
inline std::vector<LogbookRow> LogbookRows() {
    std::vector<LogbookRow> rows;
    {
        // Today's row: times with offsets, over midnight UTC, a name in Japanese.
        LogbookRow row;
        row.id = 1;
        row.values = {
            {"aircraft_name", "ボーイング 737-800 全日空"},
            {"aircraft_type", "B738"},
            {"aircraft_registration", "JA73NX"},
            {"flightplan_number", "NH 23"},
            {"flightplan_cruise_altitude", "33000"},
            {"flightplan_file", "C:\\Users\\pilot\\RJTT-RJBB.lnmpln"},
            {"block_fuel", "12000.5"},
            {"is_jetfuel", "1"},
            {"distance", "250.5"},
            {"distance_flown", "262.25"},
            {"departure_ident", "RJTT"},
            {"departure_name", "東京国際空港"},
            {"departure_runway", "34R"},
            {"departure_lonx", "139.779839"},
            {"departure_laty", "35.55225"},
            {"departure_alt", "35"},
            {"departure_time", "2021-05-17T08:55:00.259+09:00"},
            {"departure_time_sim", "2021-05-16T23:55:00.259Z"},
            {"destination_ident", "RJBB"},
            {"destination_name", "関西国際空港"},
            {"destination_lonx", "135.244"},
            {"destination_laty", "34.427299"},
            {"destination_time", "2021-05-17T10:05:00.000+09:00"},
            {"destination_time_sim", "2021-05-17T01:05:00.000Z"},
            {"route_string", "RJTT DCT RJBB"},
            {"simulator", "MSFS"},
            {"description", "First leg.\r\nSmooth, calm.\nNo \"issues\".\rEnd"},
            {"flightplan",
             "<?xml version=\"1.0\"?>\n<Plan>\n  <Waypoint name=\"A, B\"/>\n</Plan>\n"},
        };
        LittleNavmapFlight& f = row.expected;
        f.aircraftName = "ボーイング 737-800 全日空";
        f.aircraftType = "B738";
        f.aircraftRegistration = "JA73NX";
        f.departureIdent = "RJTT";
        f.destinationIdent = "RJBB";
        f.departureLongitude = 139.779839;
        f.departureLatitude = 35.55225;
        f.destinationLongitude = 135.244;
        f.destinationLatitude = 34.427299;
        // The offset is subtracted from the clock reading: 08:55 at +09:00 is 23:55 UTC on the day
        // before, with offset 32400. The fractional .259 is dropped. The description shows that
        // CRLF, LF and CR each become one space.
        f.departureTime = IsoTime{Utc(2021, 5, 16, 23, 55, 0), 9 * 3600, true};
        f.departureTimeSim = IsoTime{Utc(2021, 5, 16, 23, 55, 0), 0, true};
        f.destinationTime = IsoTime{Utc(2021, 5, 17, 1, 5, 0), 9 * 3600, true};
        f.destinationTimeSim = IsoTime{Utc(2021, 5, 17, 1, 5, 0), 0, true};
        f.distanceFlown = 262.25;
        f.description = "First leg. Smooth, calm. No \"issues\". End";
        f.simulator = "MSFS";
        rows.push_back(row);
    }
    {
        // No times, no coordinates; quotes and commas in a name.
        LogbookRow row;
        row.id = 2;
        row.values = {
            {"aircraft_name", "Cessna 172 \"Skyhawk\", G1000"},
            {"aircraft_type", "C172"},
            {"departure_ident", "KBFI"},
            {"destination_ident", "KSEA"},
            {"simulator", "XP12"},
        };
        // The columns this row leaves out must come out as empty strings or nullopt, not as zero.
        // The name's quotes and comma make CsvField quote it.
        LittleNavmapFlight& f = row.expected;
        f.aircraftName = "Cessna 172 \"Skyhawk\", G1000";
        f.aircraftType = "C172";
        f.departureIdent = "KBFI";
        f.destinationIdent = "KSEA";
        f.simulator = "XP12";
        rows.push_back(row);
    }
    {
        // An older row: real times without offset, and backwards.
        LogbookRow row;
        row.id = 3;
        row.values = {
            {"aircraft_name", "Beech Baron 58"},
            {"aircraft_type", "BE58"},
            {"aircraft_registration", "N58BB"},
            {"distance_flown", "0"},
            {"departure_ident", "EDDF"},
            {"departure_lonx", "8.570556"},
            {"departure_laty", "50.033333"},
            {"departure_time", "2019-03-02T10:15:00"},
            {"destination_ident", "EDDK"},
            {"destination_lonx", "7.142778"},
            {"destination_laty", "50.865833"},
            {"destination_time", "2019-03-02T09:45:00"},
            {"simulator", "P3DV5"},
            {"description", "Backwards"},
        };
        LittleNavmapFlight& f = row.expected;
        f.aircraftName = "Beech Baron 58";
        f.aircraftType = "BE58";
        f.aircraftRegistration = "N58BB";
        // A distance of "0" must be read as 0, not as absent. The destination time is earlier than
        // the departure time, and the reader keeps both as written, each without an offset.
        f.distanceFlown = 0;
        f.departureIdent = "EDDF";
        f.departureLongitude = 8.570556;
        f.departureLatitude = 50.033333;
        f.departureTime = IsoTime{Utc(2019, 3, 2, 10, 15, 0), 0, false};
        f.destinationIdent = "EDDK";
        f.destinationLongitude = 7.142778;
        f.destinationLatitude = 50.865833;
        f.destinationTime = IsoTime{Utc(2019, 3, 2, 9, 45, 0), 0, false};
        f.simulator = "P3DV5";
        f.description = "Backwards";
        rows.push_back(row);
    }
    {
        // West of Greenwich over New Year, no destination, a trail of many lines.
        LogbookRow row;
        row.id = 4;
        row.values = {
            {"aircraft_name", "Airbus A320neo"},
            {"aircraft_type", "A20N"},
            {"departure_ident", "KJFK"},
            {"departure_lonx", "-73.778925"},
            {"departure_laty", "40.639751"},
            {"departure_time", "2022-12-31T19:30:00.000-05:00"},
            {"departure_time_sim", "2023-01-01T00:30:00.000Z"},
            {"simulator", "MSFS24"},
            {"description", "Diverted,\n\nreturned"},
            {"aircraft_trail", "-73.77,40.63,13\r\n-73.70,40.70,2500\r\n\"end\"\r\n"},
        };
        LittleNavmapFlight& f = row.expected;
        f.aircraftName = "Airbus A320neo";
        f.aircraftType = "A20N";
        f.departureIdent = "KJFK";
        f.departureLongitude = -73.778925;
        f.departureLatitude = 40.639751;
        // 19:30 at -05:00 on 31 December is 00:30 UTC on 1 January 2023, with offset -18000. The
        // two line feeds in the description give two spaces, because consecutive breaks are not
        // merged.
        f.departureTime = IsoTime{Utc(2023, 1, 1, 0, 30, 0), -5 * 3600, true};
        f.departureTimeSim = IsoTime{Utc(2023, 1, 1, 0, 30, 0), 0, true};
        f.simulator = "MSFS24";
        f.description = "Diverted,  returned";
        rows.push_back(row);
    }
    return rows;
}

// A field as the export writes it: in quotes, its quotes doubled, when it
// holds a comma, a quote or a line break.
inline std::string CsvField(const std::string& value) {
    // Text without a comma, quote, CR or LF comes back as it is, and so does empty text. For
    // example, Cessna 172 "Skyhawk", G1000 becomes "Cessna 172 ""Skyhawk"", G1000", including the
    // outer quotes.
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (const char c : value) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    return quoted + '"';
}

inline std::string CsvExport(const std::vector<LogbookRow>& rows, bool header,
                             std::string_view lineEnd) {
    std::string csv;
    // The generic lambda takes a function from a column name to field text and writes one line
    // with every column, ending in lineEnd. The last line also gets lineEnd. The header writes the
    // names unquoted.
    auto line = [&](auto field) {
        for (std::size_t i = 0; i < kLittleNavmapColumnCount; ++i)
            csv += (i ? "," : "") + field(kLittleNavmapColumns[i]);
        csv += lineEnd;
    };
    if (header)
        line([](std::string_view name) { return std::string(name); });
    for (const LogbookRow& row : rows)
        line([&](std::string_view name) { return CsvField(ValueOf(row, name)); });
    return csv;
}

// Coordinates and distances compared to a few units in their last place: the
// database keeps them as SQLite read the text, the CSV reader as it did.
inline void ExpectFlight(const LittleNavmapFlight& actual, const LittleNavmapFlight& expected) {
    auto expectNumber = [](const std::optional<double>& a, const std::optional<double>& e,
                           const char* name) {
        // ASSERT_EQ leaves only this lambda when presence differs, so the remaining fields are
        // still checked. EXPECT_DOUBLE_EQ allows a few units in the last place.
        ASSERT_EQ(a.has_value(), e.has_value()) << name;
        if (a) {
            EXPECT_DOUBLE_EQ(*a, *e) << name;
        }
    };
    SCOPED_TRACE(expected.aircraftName);
    EXPECT_EQ(actual.aircraftName, expected.aircraftName);
    EXPECT_EQ(actual.aircraftType, expected.aircraftType);
    EXPECT_EQ(actual.aircraftRegistration, expected.aircraftRegistration);
    EXPECT_EQ(actual.departureIdent, expected.departureIdent);
    EXPECT_EQ(actual.destinationIdent, expected.destinationIdent);
    expectNumber(actual.departureLongitude, expected.departureLongitude, "departure_lonx");
    expectNumber(actual.departureLatitude, expected.departureLatitude, "departure_laty");
    expectNumber(actual.destinationLongitude, expected.destinationLongitude, "destination_lonx");
    expectNumber(actual.destinationLatitude, expected.destinationLatitude, "destination_laty");
    EXPECT_EQ(actual.departureTime, expected.departureTime);
    EXPECT_EQ(actual.departureTimeSim, expected.departureTimeSim);
    EXPECT_EQ(actual.destinationTime, expected.destinationTime);
    EXPECT_EQ(actual.destinationTimeSim, expected.destinationTimeSim);
    expectNumber(actual.distanceFlown, expected.distanceFlown, "distance_flown");
    EXPECT_EQ(actual.description, expected.description);
    EXPECT_EQ(actual.simulator, expected.simulator);
}

inline void ExpectFlights(const std::vector<LittleNavmapFlight>& actual,
                          const std::vector<LogbookRow>& rows) {
    // The size is asserted first so that the loop below never indexes past the end of actual.
    ASSERT_EQ(actual.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        ExpectFlight(actual[i], rows[i].expected);
}

} // namespace quill::testing
