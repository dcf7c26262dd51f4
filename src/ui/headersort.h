#pragma once

#include "core/listcolumns.h"
#include "core/rowsort.h"

namespace quill {

class TextTableModel;

// The header-click state of the planes and airports lists, for the whole run
// of the program: it outlives any one window and is never reset.
SortState& ProgramSortState();

// A click on a header column of the list the model shows: sorts the planes
// and airports lists (a second click on a column reverses the direction),
// leaves the other two alone. Selected rows stay selected. Returns whether it
// sorted.
bool SortListByHeaderClick(SortState& state, ListKind kind, TextTableModel& model, int column);

} // namespace quill
