#pragma once

#include "listcolumns.h"
#include "texttable.h"

#include <string_view>

namespace quill {

// Text order of the sortable lists: letters A to Z fold to lower case, then
// bytes compare as unsigned values. Only the sign of the result is meaningful.
int CompareTextNoCase(std::string_view a, std::string_view b);

// The leading number of a text as atof / atoi read it ('.' as the decimal
// point whatever the locale); 0 when there is none.
double LeadingDouble(std::string_view text);
long long LeadingInteger(std::string_view text);

// Row comparisons of the planes list ("Plane" as text, "Hours" as a number)
// and of the airports list ("Airport" as text, "Landings" and "Take Off" as
// integers), negated for a descending sort.
int ComparePlaneRows(const TextTable& planes, std::size_t row1, std::size_t row2, int column,
                     bool ascending);
int CompareAirportRows(const TextTable& airports, std::size_t row1, std::size_t row2, int column,
                       bool ascending);

// Sorts the planes or airports list by a column; rows with equal keys keep
// their order. Other lists are left as they are.
void SortListRows(TextTable& list, ListKind kind, int column, bool ascending);

// What a list remembers of its header clicks for the whole run.
struct ListSortState {
    int lastColumn = -1;
    bool ascending = true;
};

struct SortState {
    ListSortState planes;
    ListSortState airports;
};

// A click on header column of the given list: a second click on the same
// column reverses the direction, a click on another column keeps it. The
// logbook and statistics lists are never sorted. Returns whether it sorted.
bool SortByHeaderClick(SortState& state, ListKind kind, TextTable& list, int column);

} // namespace quill
