#pragma once

// The four tables worked out the plain way, independently of the loading
// pass: one walk over the flights in file order, figures in std::map, every
// number text digit by digit (decimalreference.h). Tests and the fuzz checks
// hold the product's tables to it.
#include "core/flightrecord.h"
#include "core/texttable.h"

#include <string>
#include <vector>

namespace quill::testing {

using ReferenceRows = std::vector<std::vector<std::string>>;

struct ReferenceTables {
    ReferenceRows logbook, statistics, planes, airports;
};

// The tables the flights give, the logbook's totals row included.
// recorded: the fields the logbook's format records, for the totals.
ReferenceTables ReferenceTablesOf(const std::vector<KeptFlight>& flights,
                                  const RecordedFields& recorded = {});

// The cells of a table, row by row.
ReferenceRows TableRows(const TextTable& table);

} // namespace quill::testing
