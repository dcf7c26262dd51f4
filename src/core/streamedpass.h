#pragma once

#include "datefilter.h"
#include "logbooklists.h"
#include "logbookreader.h"
#include "logbooksummary.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

// A flight row handed on as one delimited line: its cells in column order, the
// separator between each two, then CR LF, as the delimited export writes it.
using FlightLineSink = std::function<void(std::string_view line)>;

// The loading pass for a caller that wants the flight rows once, in file
// order, as delimited lines rather than kept: each goes to flightLines
// instead of into the logbook list, which gets the totals row alone, and is
// made as its flight is read, on the caller's thread. The summary
// lists are those LoadLogbookFile fills, the statistics counting the flights
// handed on. Only the flights range keeps are read, as in LoadLogbookFile.
Result StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                         LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                         const DateRange& range = {});

// The same pass over a logbook opened before, which it reads and closes: a
// caller opens the logbook, then what must know it is open (an export, which
// refuses to write over it), then reads it into that.
void StreamLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary, char separator,
                   const FlightLineSink& flightLines, const DateRange& range = {});

} // namespace quill
