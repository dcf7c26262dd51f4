#pragma once

#include "texttable.h"

#include <string_view>

namespace quill {

// The four lists, by the upper-case export name the export commands use.
enum class ListKind { Logbook, Statistics, Planes, Airports };

std::string_view ExportName(ListKind kind); // "LOGBOOK", "STATS", "PLANES", "AIRPORTS"
std::vector<ColumnSpec> ListColumns(ListKind kind);
TextTable MakeList(ListKind kind);

// Where the loading pass writes the logbook list's addressed columns. The
// values are taken from the column set-up, as the columns are inserted.
struct LogbookColumnIndices {
    int plane = -1;
    int total = -1;
    int day = -1;
    int night = -1;
    int ifr = -1;
    int multi = -1;
    int from = -1;
    int count = -1;
};

// The column set-up of the logbook list: its columns in index order, and the
// indices of the eight addressed columns as they were inserted.
LogbookColumnIndices LogbookColumnIndicesFor(const std::vector<ColumnSpec>& columns);

// Fixed logbook-list columns that are not addressed through the indices.
namespace logbook_column {
constexpr int kDate = 0;
constexpr int kTime = 1;
constexpr int kRegistration = 3;
constexpr int kTo = 5;
constexpr int kAircraft = 11;
constexpr int kLandings = 12;
constexpr int kComment = 14;
constexpr int kCount = 15; // number of columns
} // namespace logbook_column

} // namespace quill
