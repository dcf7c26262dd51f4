#pragma once

#include "flightrecord.h"
#include "logbooklists.h"
#include "logbooksummary.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quill {

std::string_view CategoryName(std::uint16_t category);

// Adds the flight's row to the logbook list at rowCounter and makes its
// accumulations; rowCounter then grows by one.
void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight,
                  std::size_t& rowCounter);
void AddTotalsRow(LogbookLists& lists, const LogbookSummary& summary, std::size_t rowCounter);

// The loading pass once a path is known: resets the summary, reads the file
// into the logbook list, adds the totals row and fills the three summary
// lists. Returns false (error says why) when the file cannot be opened; the
// summary lists are then empty and the logbook list gets no row.
bool LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                     LogbookSummary& summary, std::string* error = nullptr);
// The same, handing every flight row (not the totals row) to flightRowAdded
// once it is in the logbook list, in file order, on the calling thread.
bool LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                     LogbookSummary& summary,
                     const std::function<void(TextTable::RowView)>& flightRowAdded,
                     std::string* error = nullptr);

} // namespace quill
