#pragma once

#include "core/datefilter.h"
#include "core/listcolumns.h"
#include "core/result.h"
#include "core/rowsort.h"
#include "formats/logbookfile.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The sheets, in order: "Logbook", "Statistics", "Planes", "Airports",
// "Months", "Years".
std::vector<std::string_view> WorkbookSheetNames();

// Reads the logbook (opened before the target, so that the workbook is never
// written over it; both walks read its same bytes) and writes the flights range keeps as a workbook
// of six sheets, each the rows of its table as the delimited export gives them (the logbook without
// its totals row; planes and airports in the orders given, else as read; months and years as their
// tables).
//
// The logbook is read twice: once for the summary tables, the column widths
// and the count of rows, so that a workbook too large for a spreadsheet is
// refused before its file is created, and once more to write the flights
// as they are read, so that a logbook of any size is written in little
// memory. The file is written as the exports write theirs: a temporary file
// renamed over the target once complete, an older file kept whole on any
// failure.
//
// A failure is the target's. A sheet that would hold more rows than a spreadsheet
// takes fails before anything is made, its reason followed by
// "; " and tooLongHint when the caller has a way out to offer.
Result WriteLogbookWorkbook(LogbookFile& logbook, const DateRange& range,
                            const std::vector<ListOrder>& orders,
                            const std::filesystem::path& target, std::string_view tooLongHint = {});

} // namespace quill
