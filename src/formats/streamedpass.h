#pragma once

#include "logbookfile.h"

#include "core/datefilter.h"
#include "core/flushbuffer.h"
#include "core/logbooklists.h"
#include "core/logbooksummary.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

// A flight row handed on as one delimited line: its cells in column order, the
// separator between each two, then CR LF, as the delimited export writes it.
using FlightLineSink = std::function<void(std::string_view line)>;

// The loading pass for a caller that wants the flight rows once, in file
// order, as delimited lines rather than kept: each is written into lines,
// the output buffer of the file or stream it goes to, instead of into the
// logbook list, which gets the totals row alone. Lines are handed on whole:
// the buffer is flushed between lines only. The summary lists are those
// LoadLogbookFile fills, the statistics counting the flights written. Only
// the flights range keeps are read, as in LoadLogbookFile.
//
// The pass over a logbook opened before, which it reads and closes: a
// caller opens the logbook, then what must know it is open (an export, which
// refuses to write over it), then reads it into that. What the sink throws
// ends the pass and reaches the caller.
void StreamLogbook(LogbookFile& file, LogbookLists& lists, LogbookSummary& summary, char separator,
                   FlushBuffer& lines, const DateRange& range = {});

// The same pass over a path on the caller's thread, each line handed to
// flightLines on its own.
Result StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                         LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                         const DateRange& range = {});

} // namespace quill
