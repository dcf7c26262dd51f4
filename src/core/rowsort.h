#pragma once

#include "listcolumns.h"
#include "texttable.h"

#include <string_view>
#include <vector>

namespace quill {

// Text order of the sortable lists: letters A to Z fold to lower case, then
// bytes compare as unsigned values. Only the sign of the result is meaningful.
int CompareTextNoCase(std::string_view a, std::string_view b);

// The leading number of a text as atof / atoi read it ('.' as the decimal
// point whatever the locale); 0 when there is none.
double LeadingDouble(std::string_view text);
long long LeadingInteger(std::string_view text);

// Sorts the planes or airports list by a column; rows with equal keys keep
// their order. Returns the order made: the row now at position i stood at
// position order[i] before. Other lists, and a column the list lacks, are
// left as they are (the order then keeps every row in place).
std::vector<std::size_t> SortListRows(TextTable& list, ListKind kind, int column, bool ascending);

// A sort of the planes or airports list, as its header or --sort asks, for
// what reads the logbook again and lists it as last sorted.
struct ListOrder {
    ListKind kind = ListKind::Planes;
    int column = 0;
    bool ascending = true;
};

} // namespace quill
