/*
 * Builds the expected logbook, statistics, planes and airports tables from a list of flights in a
 * single pass. Each flight becomes a 15-cell logbook row, while its hours and landing counts feed
 * per-plane and per-airport maps and running totals. After the loop come the totals row, the
 * planes and airports rows in key order, and the statistics with the average flight time.
 * TableRows turns a product table into the same row-of-strings shape so the two can be compared.
 */
#include "referencetables.h"

#include "decimalreference.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

namespace quill::testing {

namespace {

template <typename... Args> std::string Format(const char* format, Args... args) {
    char buffer[512];
    // snprintf cuts anything past 511 bytes, so a longer result comes back truncated.
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string CategoryText(std::uint16_t category) {
    static const char* const names[] = {"Unknown", "Glider", "Plane", "Water", "Helicopter"};
    // Any category above 4 shows as Unknown.
    return names[category <= 4 ? category : 0];
}

// Counts are unsigned 32-bit sums shown as signed 32-bit numbers.
std::string CountText(std::uint32_t count) {
    // Sums past INT32_MAX wrap to negatives: 4294967295 shows as -1.
    return Format("%d", static_cast<std::int32_t>(count));
}

std::string Hours(double hours, int decimals) {
    return ExactFixed(hours, decimals);
}

// Sums are doubles, each flight's float added exactly. Once a sum is NaN it
// keeps that NaN, whichever NaN is added to it.
void AddHours(double& sum, float hours) {
    if (!std::isnan(sum))
        sum += static_cast<double>(hours);
}

} // namespace

ReferenceTables ReferenceTablesOf(const std::vector<KeptFlight>& flights,
                                  const RecordedFields& recorded) {
    ReferenceTables result;
    // Keyed by title in std::string byte order, which is the order the planes rows come out in;
    // operator[] makes a zero entry, so even an empty title counts as a plane.
    std::map<std::string, double> hoursByPlane;
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> airports; // landings, take-offs
    double hoursTotal = 0, hoursNight = 0, hoursInstrument = 0, hoursMulti = 0;
    std::uint32_t landingTotal = 0, takeOffTotal = 0;

    for (const FlightRecord& f : flights) {
        std::vector<std::string> row(15);
        row[0] = Format("%02d/%02d/%04d", f.day, f.month, f.year);
        if (f.recorded.time)
            row[1] = Format("%02d:%02d", f.hour, f.minute);
        row[2] = f.title;
        AddHours(hoursByPlane[std::string(f.title)], f.totalHours);
        row[3] = f.registration;
        row[4] = f.departure;
        if (!f.departure.empty()) {
            ++airports[std::string(f.departure)].second;
            ++takeOffTotal;
        }
        row[5] = f.arrival;
        row[6] = Hours(f.totalHours, 2);
        // Day hours are total minus night, worked in double, so 1.5 total and 0.5 night gives 1
        // before formatting; with night unrecorded the day column repeats the total.
        row[7] = f.recorded.night ? ExactFixed(static_cast<double>(f.totalHours) - f.nightHours, 2)
                                  : Hours(f.totalHours, 2);
        if (f.recorded.night)
            row[8] = Hours(f.nightHours, 2);
        if (f.recorded.instrument)
            row[9] = Hours(f.instrumentHours, 2);
        AddHours(hoursTotal, f.totalHours);
        // Night and instrument hours join the sums whether or not they are recorded; the totals
        // and statistics show them only where RecordedFields says so.
        AddHours(hoursNight, f.nightHours);
        AddHours(hoursInstrument, f.instrumentHours);
        if (f.flags & 0x40) {
            row[10] = "Yes";
            AddHours(hoursMulti, f.totalHours);
        }
        if (f.recorded.category)
            row[11] = CategoryText(f.category);
        else
            row[11] = f.aircraftType;
        std::uint32_t count = 0;
        for (const LandingEntry& landing : f.landings) {
            // A landing with no airport still counts and still appears in the cell as "/N", but it
            // adds to no airport's figures.
            if (!landing.airport.empty())
                airports[std::string(landing.airport)].first += landing.count;
            row[12] += (row[12].empty() ? "" : ",") + std::string(landing.airport) + "/" +
                       CountText(landing.count);
            count += landing.count;
        }
        // The arrival is one more landing only when the flight lands there: entries KAAA/2 plus
        // arrival KBBB give "KAAA/2,KBBB/1" and a count of 3.
        if (!f.arrival.empty() && f.landsAtArrival) {
            airports[std::string(f.arrival)].first += 1;
            row[12] += (row[12].empty() ? "" : ",") + std::string(f.arrival) + "/1";
            count += 1;
        }
        row[13] = CountText(count);
        landingTotal += count;
        row[14] = f.comment;
        result.logbook.push_back(std::move(row));
    }

    const auto planes = static_cast<std::uint32_t>(hoursByPlane.size());
    // The totals row's day column always appears, as total minus night, even when night is not
    // recorded.
    result.logbook.push_back(
        {"TOTALS", "", CountText(planes), "", CountText(takeOffTotal), "", Hours(hoursTotal, 1),
         ExactFixed(hoursTotal - hoursNight, 1), recorded.night ? Hours(hoursNight, 1) : "",
         recorded.instrument ? Hours(hoursInstrument, 1) : "",
         recorded.multiEngine ? Hours(hoursMulti, 1) : "", "", "", CountText(landingTotal), ""});
    for (const auto& [title, hours] : hoursByPlane)
        result.planes.push_back({title, Hours(hours, 1)});
    for (const auto& [airport, figures] : airports)
        result.airports.push_back({airport, CountText(figures.first), CountText(figures.second)});

    std::string average = "0.00 hours (0 min)";
    if (!flights.empty()) {
        const double hours = hoursTotal / static_cast<double>(flights.size());
        // trunc rounds toward zero: 2.5 hours is 150 min, and 0.0125 hours (0.75 min) is 0 min.
        const double minutes = std::trunc(hours * 60.0);
        // A NaN average fails both comparisons, so it prints INT32_MIN minutes, as any value
        // beyond the int32 range does.
        const bool fits = minutes >= -2147483648.0 && minutes <= 2147483647.0;
        average = ExactFixed(hours, 2) + " hours (" +
                  Format("%d", fits ? static_cast<int>(minutes) : static_cast<int>(INT32_MIN)) +
                  " min)";
    }
    result.statistics = {{"Flights", CountText(static_cast<std::uint32_t>(flights.size()))},
                         {"Planes used", CountText(planes)},
                         {"Airports used", CountText(static_cast<std::uint32_t>(airports.size()))},
                         {"Take Off", CountText(takeOffTotal)},
                         {"Landing", CountText(landingTotal)},
                         {"Hours", Hours(hoursTotal, 1)},
                         {"Night", recorded.night ? Hours(hoursNight, 1) : ""},
                         {"IFR", recorded.instrument ? Hours(hoursInstrument, 1) : ""},
                         {"Multi", recorded.multiEngine ? Hours(hoursMulti, 1) : ""},
                         {"Avg Flight Time", average}};
    return result;
}

ReferenceRows TableRows(const TextTable& table) {
    ReferenceRows rows(table.RowCount());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < table.ColumnCount(); ++k)
            rows[r].emplace_back(table.GetItemText(r, k));
    return rows;
}

} // namespace quill::testing
