#pragma once

#include "datefilter.h"
#include "flightrecord.h"
#include "logbooklists.h"
#include "logbooksummary.h"

#include <filesystem>
#include <string>

namespace quill {

// The flight's part of the summary, in the order the figures are summed; what
// AddFlightRow adds to it.
void AccumulateFlight(LogbookSummary& summary, const FlightRecord& flight);

// Appends the flight's row to the logbook list and adds its figures to summary.
void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight);

// The loading pass once a path is known: resets the summary, reads the file
// into the logbook list, adds the totals row and fills the three summary
// lists. Returns false (error says why) when the file cannot be opened; the
// summary lists are then empty and the logbook list gets no row. Only the
// flights range keeps are read: the tables describe them alone.
bool LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                     LogbookSummary& summary, std::string* error = nullptr,
                     const DateRange& range = {});

} // namespace quill
