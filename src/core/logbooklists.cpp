/*
 * Maps a list kind to one of the four tables, with the const lookup reusing the mutable one, and
 * sets one encoding on all four tables.
 */
#include "logbooklists.h"

namespace quill {

TextTable& LogbookLists::List(ListKind kind) {
    switch (kind) {
    case ListKind::Statistics:
        return statistics;
    case ListKind::Planes:
        return planes;
    case ListKind::Airports:
        return airports;
    case ListKind::Logbook:
        break;
    }
    // Logbook, and any other value, ends here.
    return logbook;
}

const TextTable& LogbookLists::List(ListKind kind) const {
    return const_cast<LogbookLists*>(this)->List(kind);
}

void LogbookLists::SetEncoding(TextEncoding encoding) {
    for (TextTable* list : {&logbook, &statistics, &planes, &airports})
        list->SetEncoding(encoding);
}

} // namespace quill
