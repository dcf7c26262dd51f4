#pragma once

#include "core/datefilter.h"
#include "core/listcolumns.h"
#include "core/rowsort.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class WorkbookOutcome {
    Written,
    LogbookNotRead, // the logbook could not be opened
    TooManyRows,    // a sheet would pass kMaxSheetRows; nothing was created
    NotWritten,     // the file could not be written; an older one is kept
};

struct WorkbookResult {
    WorkbookOutcome outcome = WorkbookOutcome::Written;
    // What failed, with the path it concerns.
    std::string error;
    // For TooManyRows: the sheet, and the rows it would hold below its header.
    std::string_view sheet;
    std::size_t rows = 0;
};

// The sheets, in order: "Logbook", "Statistics", "Planes", "Airports",
// "Months", "Years".
std::vector<std::string_view> WorkbookSheetNames();

// Reads the logbook and writes the flights range keeps as a workbook of six
// sheets, each the rows of its table as the delimited export gives them (the
// logbook without its totals row; planes and airports in the orders given,
// else as read; months and years as their tables).
//
// The logbook is read twice: once for the summary tables, the column widths
// and the count of rows, so that a workbook too large for a spreadsheet is
// refused before its file is created, and once more to write the flights
// as they are read, so that a logbook of any size is written in little
// memory. The file is written as the exports write theirs: a temporary file
// renamed over the target once complete, an older file kept whole on any
// failure.
WorkbookResult WriteLogbookWorkbook(const std::filesystem::path& logbook, const DateRange& range,
                                    const std::vector<ListOrder>& orders,
                                    const std::filesystem::path& target);

} // namespace quill
