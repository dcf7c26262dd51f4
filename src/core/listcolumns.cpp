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
    return {};
}

std::vector<ColumnSpec> ListColumns(ListKind kind) {
    switch (kind) {
    case ListKind::Logbook:
        return {{"Date", 70},      {"Time", 50},  {"Plane", 120},  {"Imm", 70},
                {"From", 50},      {"To", 50},    {"Total", 50},   {"Day", 50},
                {"Night", 50},     {"IFR", 50},   {"Multi", 40},   {"Aircraft", 60},
                {"Landings", 150}, {"Count", 50}, {"Comment", 150}};
    case ListKind::Statistics:
        return {{"Statistics", 85}, {"", 115}};
    case ListKind::Planes:
        return {{"Plane", 130}, {"Hours", 50}};
    case ListKind::Airports:
        return {{"Airport", 60}, {"Landings", 60}, {"Take Off", 60}};
    }
    return {};
}

TextTable MakeList(ListKind kind) {
    return TextTable(ListColumns(kind));
}

} // namespace quill
