#pragma once

#include "datefilter.h"
#include "flightrecord.h"
#include "logbooklists.h"
#include "logbooksummary.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quill {

std::string_view CategoryName(std::uint16_t category);

// The flight's part of the summary, in the order the figures are summed; what
// AddFlightRow adds to it.
void AccumulateFlight(LogbookSummary& summary, const FlightRecord& flight);

// Adds the flight's row to the logbook list at rowCounter and makes its
// accumulations; rowCounter then grows by one.
void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight,
                  std::size_t& rowCounter);
void AddTotalsRow(LogbookLists& lists, const LogbookSummary& summary, std::size_t rowCounter);

// The loading pass once a path is known: resets the summary, reads the file
// into the logbook list, adds the totals row and fills the three summary
// lists. Returns false (error says why) when the file cannot be opened; the
// summary lists are then empty and the logbook list gets no row. Only the
// flights range keeps are read: the tables describe them alone.
bool LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                     LogbookSummary& summary, std::string* error = nullptr,
                     const DateRange& range = {});
// A flight row handed on as one delimited line: its cells in column order, the
// separator between each two, then CR LF, as the delimited export writes it.
using FlightLineSink = std::function<void(std::string_view line)>;

// The loading pass for a caller that wants the flight rows once, in file
// order, as delimited lines rather than kept: each goes to flightLines
// instead of into the logbook list, which gets the totals row alone. The
// lines are made on a second thread while the logbook is read; flightLines is
// called from one thread at a time and never after this returns. The summary
// lists are those LoadLogbookFile fills, the statistics counting the flights
// handed on. Only the flights range keeps are read, as in LoadLogbookFile.
bool StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                       LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                       std::string* error = nullptr, const DateRange& range = {});

} // namespace quill
