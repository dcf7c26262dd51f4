#pragma once

#include "flightrecord.h"
#include "listcolumns.h"
#include "logbooklists.h"
#include "logbooksummary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace quill {

std::string_view CategoryName(std::uint16_t category);

// The text of one flight's row of the logbook list as its cells one after
// another in column order, built into a buffer that is used again for every
// flight.
class FlightRowText {
public:
    void BuildCells(const FlightRecord& flight);

    std::string_view Text() const { return {m_text.get(), m_size}; }
    std::string_view Cell(std::size_t column) const {
        const std::uint32_t begin = column == 0 ? 0 : m_ends[column - 1];
        return {m_text.get() + begin, m_ends[column] - begin};
    }
    // Where each cell ends in Text(), for TextTable::AppendJoinedRow.
    const std::array<std::uint32_t, kLogbookColumnCount>& CellEnds() const { return m_ends; }

private:
    // Room for at least bytes bytes; what the buffer held is not kept.
    void Grow(std::size_t bytes);

    std::unique_ptr<char[]> m_text;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::array<std::uint32_t, kLogbookColumnCount> m_ends{};
};

// The same row as one delimited line, as the delimited export writes it: the
// cells with the separator between each two, then CR LF. Written at `at`,
// which has room for MostFlightLineBytes(flight) bytes; returns its end.
// Written straight into an output buffer, the line is never copied.
std::size_t MostFlightLineBytes(const FlightRecord& flight);
char* WriteFlightLine(char* at, const FlightRecord& flight, char separator);

// Appends the flight's row to the logbook list and adds its figures to summary.
void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight);

// The flight's date as "%04d-%02d-%02d" (ISO 8601 for a real day), written at
// `at`, which has room for kMaxNumberText bytes; returns its end.
char* WriteIsoDate(char* at, const FlightRecord& flight);

// Appends the totals row of the flights summed in summary to the logbook list.
void AddTotalsRow(LogbookLists& lists, const LogbookSummary& summary);

} // namespace quill
