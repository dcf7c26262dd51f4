/*
 * Writes test flights as a CSV text or as an SQLite database with a logbook table, both laid out
 * by the 36 names in kColumns. Each flight becomes 36 strings through Fields. Fields fills the
 * title, a fixed aircraft type, the registration, the airports, the UTC departure and arrival
 * times, the coordinates of any airport FindAirport knows, a fixed simulator name and the comment,
 * and leaves every other field empty. The CSV path quotes fields where needed. The database path
 * binds empty fields as NULL, inside one transaction.
 */
#include "logbookwriter.h"

#include "places/airports.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace quill::testing {

namespace {

// Index i here must match fields[i] in Fields and insert parameter i + 1. Names ending in lonx or
// laty become DOUBLE columns.
constexpr std::array<const char*, 36> kColumns{{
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
}};

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Counts years from March so that a leap day falls at the end of a year. January and February
    // belong to the year before. Trace for 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear
    // 306, dayOfEra 135080, and 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // This rounds down for negative years as well, so yearOfEra stays in 0..399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

std::string IsoText(std::int64_t seconds, const char* zone) {
    // Division rounds down, so rest stays in 0..86399 even for times before 1970. For example, -1
    // gives day -1 and rest 86399, which is 1969-12-31T23:59:59.
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const std::int64_t rest = seconds - days * 86400;
    // This reverses DaysFromCivil by counting days from 0000-03-01, the start of its March-based
    // eras.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February months were counted in the March-based year before, so they move
    // forward one year here.
    const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    char text[128];
    // Milliseconds are always written as .000, followed by the given zone suffix.
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.000%s",
                  static_cast<long long>(year), month, day, static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest % 3600 / 60), static_cast<long long>(rest % 60),
                  zone);
    return text;
}

// Fixed six decimals, so 47.5 becomes 47.500000.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The 36 fields of a flight, empty where it has no value.
std::array<std::string, 36> Fields(const FlightToWrite& flight) {
    std::array<std::string, 36> fields;
    fields[0] = flight.title;
    fields[1] = "C172";
    fields[2] = flight.registration;
    fields[14] = flight.departure;
    fields[22] = flight.arrival;
    // Treats the flight's date and time as UTC seconds since 1970.
    const std::int64_t departure = DaysFromCivil(flight.year, flight.month, flight.day) * 86400 +
                                   flight.hour * 3600 + flight.minute * 60;
    // Hours are rounded to whole seconds: 1.5 hours adds 5400.
    const std::int64_t arrival =
        departure + std::llround(static_cast<double>(flight.totalHours) * 3600.0);
    // The same instant goes into both time columns, once with a +00:00 suffix and once with Z.
    fields[20] = IsoText(departure, "+00:00");
    fields[21] = IsoText(departure, "Z");
    fields[28] = IsoText(arrival, "+00:00");
    fields[29] = IsoText(arrival, "Z");
    // Coordinates appear only for airports FindAirport returns. Otherwise they stay empty, which
    // means blank in the CSV and NULL in the database. Longitude comes first to match lonx before
    // laty.
    if (const std::optional<Airport> from = FindAirport(flight.departure)) {
        fields[17] = Number(from->longitude);
        fields[18] = Number(from->latitude);
    }
    if (const std::optional<Airport> to = FindAirport(flight.arrival)) {
        fields[25] = Number(to->longitude);
        fields[26] = Number(to->latitude);
    }
    fields[31] = "MSFS";
    if (flight.comment)
        fields[32] = *flight.comment;
    return fields;
}

// A field is quoted only if it holds a comma, a quote, CR or LF. Quotes inside are doubled, so a"b
// becomes "a""b".
std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    return quoted + '"';
}

// Lets unique_ptr close the database on every exit, including when an exception is thrown.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

void Execute(sqlite3* db, const std::string& sql) {
    // Any failing statement throws, carrying SQLite's error message.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

} // namespace

// Writes the header line, then one line per flight, each ending in the chosen line end. An empty
// flight list gives the header alone.
std::string LittleNavmapCsvText(const std::vector<FlightToWrite>& flights, bool crlf) {
    const char* end = crlf ? "\r\n" : "\n";
    std::string text;
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        text += std::string(i > 0 ? "," : "") + kColumns[i];
    text += end;
    for (const FlightToWrite& flight : flights) {
        const std::array<std::string, 36> fields = Fields(flight);
        for (std::size_t i = 0; i < fields.size(); ++i)
            text += (i > 0 ? "," : "") + CsvField(fields[i]);
        text += end;
    }
    return text;
}

void WriteLittleNavmapDatabase(const std::filesystem::path& path,
                               const std::vector<FlightToWrite>& flights, bool wal) {
    // A leftover file is removed first so the table is created fresh. A failed removal is ignored
    // here.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    sqlite3* opened = nullptr;
    const int status = sqlite3_open(path.string().c_str(), &opened);
    // The handle is wrapped before the status check because sqlite3_open can return a handle even
    // when it fails, and that handle must still be closed.
    const std::unique_ptr<sqlite3, DatabaseCloser> db(opened);
    if (status != SQLITE_OK)
        throw std::runtime_error("cannot create " + path.string());
    // The key column takes NULL from the insert, so SQLite numbers the rows itself.
    std::string create = "CREATE TABLE logbook (logbook_id INTEGER PRIMARY KEY";
    std::string insert = "INSERT INTO logbook VALUES (NULL";
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        // Coordinates are bound as text, but DOUBLE gives these columns REAL affinity, so SQLite
        // stores numeric text as numbers.
        const bool real = std::string_view(kColumns[i]).ends_with("lonx") ||
                          std::string_view(kColumns[i]).ends_with("laty");
        create += std::string(", ") + kColumns[i] + (real ? " DOUBLE" : " VARCHAR");
        insert += ", ?";
    }
    Execute(db.get(), create + ")");
    if (wal)
        Execute(db.get(), "PRAGMA journal_mode=WAL");
    // All inserts share one transaction, committed only after every flight has been stepped.
    Execute(db.get(), "BEGIN");
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.get(), (insert + ")").c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db.get()));
    for (const FlightToWrite& flight : flights) {
        const std::array<std::string, 36> fields = Fields(flight);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Parameters count from 1 and follow the leading NULL, so field 0 binds to parameter
            // 1.
            const int at = static_cast<int>(i) + 1;
            if (fields[i].empty())
                sqlite3_bind_null(statement, at);
            else
                sqlite3_bind_text(statement, at, fields[i].c_str(),
                                  static_cast<int>(fields[i].size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db.get()));
        // Reset lets the same prepared insert run for the next flight. The next loop replaces
        // every binding.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    Execute(db.get(), "COMMIT");
}

} // namespace quill::testing
