/*
 * Maps each list kind to its export name and to its columns with widths, and builds an empty text
 * table from those columns.
 */
#include "listcolumns.h"

namespace quill {

std::string_view ExportName(ListKind kind) {
    switch (kind) {
    case ListKind::Logbook:
        return "LOGBOOK";
    case ListKind::Statistics:
        return "STATS";
    case ListKind::Planes:
        return "PLANES";
    case ListKind::Airports:
        return "AIRPORTS";
    }
    // Reached only for a value outside the enum, which gives an empty name.
    return {};
}

std::vector<ColumnSpec> ListColumns(ListKind kind) {
    switch (kind) {
    case ListKind::Logbook:
        // This order must stay that of LogbookColumn: fifteen entries, to match
        // kLogbookColumnCount and the per-column cell arrays sized by it.
        return {{"Date", 70},        {"Time", 50},        {"Plane", 120},      {"Imm", 70},
                {"From", 50, true},  {"To", 50, true},    {"Total", 50, true}, {"Day", 50, true},
                {"Night", 50, true}, {"IFR", 50, true},   {"Multi", 40, true}, {"Aircraft", 60},
                {"Landings", 150},   {"Count", 50, true}, {"Comment", 150}};
    case ListKind::Statistics:
        // The statistics list's second column has an empty heading.
        return {{"Statistics", 85}, {"", 115}};
    case ListKind::Planes:
        return {{"Plane", 130}, {"Hours", 50, true}};
    case ListKind::Airports:
        return {{"Airport", 60}, {"Landings", 60, true}, {"Take Off", 60, true}};
    }
    return {};
}

TextTable MakeList(ListKind kind) {
    return TextTable(ListColumns(kind));
}

} // namespace quill
