#pragma once

#include "texttable.h"

#include <string_view>

namespace quill {

// The four lists, by the upper-case export name the export commands use.
enum class ListKind { Logbook, Statistics, Planes, Airports };

std::string_view ExportName(ListKind kind); // "LOGBOOK", "STATS", "PLANES", "AIRPORTS"
std::vector<ColumnSpec> ListColumns(ListKind kind);
TextTable MakeList(ListKind kind);

// The logbook list's columns, at fixed indices in this order (the order of
// ListColumns(ListKind::Logbook)).
enum class LogbookColumn : std::size_t {
    Date,
    Time,
    Plane,
    Registration, // "Imm"
    From,
    To,
    Total,
    Day,
    Night,
    Ifr,
    Multi,
    Aircraft,
    Landings,
    Count,
    Comment,
};
inline constexpr std::size_t kLogbookColumnCount = 15;

constexpr std::size_t Index(LogbookColumn column) {
    return static_cast<std::size_t>(column);
}

} // namespace quill
