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

// The text of one flight's row of the logbook list, built into a buffer that
// is used again for every flight: its cells one after another in column order
// or, as a delimited line, with the separator between each two and CR LF
// after the last, as the delimited export writes a row.
class FlightRowText {
public:
    void BuildCells(const FlightRecord& flight);
    void BuildLine(const FlightRecord& flight, char separator);

    std::string_view Text() const { return {m_text.get(), m_size}; }
    // One cell of a row made by BuildCells.
    std::string_view Cell(std::size_t column) const {
        const std::uint32_t begin = column == 0 ? 0 : m_ends[column - 1];
        return {m_text.get() + begin, m_ends[column] - begin};
    }
    // Where each cell ends in Text(), for TextTable::AppendJoinedRow.
    const std::array<std::uint32_t, kLogbookColumnCount>& CellEnds() const { return m_ends; }

private:
    void Build(const FlightRecord& flight);
    // Room for at least bytes bytes; what the buffer held is not kept.
    void Grow(std::size_t bytes);

    std::unique_ptr<char[]> m_text;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::array<std::uint32_t, kLogbookColumnCount> m_ends{};
    char m_separator = ',';
    bool m_delimited = false;
};

// Appends the totals row of the flights summed in summary to the logbook list.
void AddTotalsRow(LogbookLists& lists, const LogbookSummary& summary);

} // namespace quill
