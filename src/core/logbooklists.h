#pragma once

#include "listcolumns.h"
#include "texttable.h"

namespace quill {

// The four lists of the window, each with its fixed columns.
struct LogbookLists {
    TextTable logbook = MakeList(ListKind::Logbook);
    TextTable statistics = MakeList(ListKind::Statistics);
    TextTable planes = MakeList(ListKind::Planes);
    TextTable airports = MakeList(ListKind::Airports);

    TextTable& List(ListKind kind);
    const TextTable& List(ListKind kind) const;
    // The encoding of the logbook the lists are filled from, for all four.
    void SetEncoding(TextEncoding encoding);
};

} // namespace quill
