#pragma once

#include "core/listcolumns.h"
#include "core/rowsort.h"

#include <optional>
#include <vector>

namespace quill {

// What a list remembers of its header clicks.
struct ListSortState {
    int lastColumn = -1;
    bool ascending = true;
};

struct SortState {
    ListSortState planes;
    ListSortState airports;
};

// The header-click state of the planes and airports lists for the whole run
// of the program: it outlives any one window and is never reset.
SortState& ProgramSortState();

// Only the planes and airports lists sort on a header click.
bool IsSortableList(ListKind kind);

// The sort a click on a header column asks for.
struct HeaderSort {
    int column = 0;
    bool ascending = true;
};

// A click on a header column of the given list: a second click on the same
// column reverses the direction, a click on another column keeps it. Records
// the click and returns the sort to make, or nothing for a list that does not
// sort.
std::optional<HeaderSort> HeaderClick(SortState& state, ListKind kind, int column);

// The sort the list's last header click made, to make again when the list is
// filled afresh; nothing before the first click or for a list that does not sort.
std::optional<HeaderSort> LastSort(const SortState& state, ListKind kind);

// The planes and airports lists' last sorts, for what reads the logbook again
// and lists them as the window shows them (the workbook).
std::vector<ListOrder> LastListOrders(const SortState& state);

} // namespace quill
