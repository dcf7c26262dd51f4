#pragma once

// The order a header click asks for, worked out with the C library's own
// number reading, independently of the keyed sort.
#include "core/listcolumns.h"
#include "core/texttable.h"

#include <cstddef>

namespace quill::testing {

// Whether row1 may stand before row2 once the planes or airports list is
// sorted by the column ascending: "Plane" and "Airport" as text with A to Z
// folded to lower case, then bytes unsigned; "Hours" by the value strtod
// reads, NaN after every number; "Landings" and "Take Off" by strtoll.
// Descending is the same with the rows swapped.
bool ReferenceInOrder(const TextTable& list, ListKind kind, std::size_t row1, std::size_t row2,
                      int column);

} // namespace quill::testing
