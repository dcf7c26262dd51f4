#pragma once

#include "flightrecord.h"
#include "hugepages.h"
#include "logbooklists.h"
#include "textkeymap.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>

namespace quill {

struct AirportFigures {
    std::int32_t landings = 0;
    std::int32_t takeOffs = 0;
};

// The texts of the maps' keys, copied once into blocks that stay where they
// are: a million distinct titles cost a few large allocations, not a
// million small ones. Shared, so that a copied summary keeps them.
using KeyTexts = std::shared_ptr<std::pmr::monotonic_buffer_resource>;

// The figures of one loading pass that belong to no single row.
//
// The distinct titles and airports are the keys of the maps; they are put in
// ascending byte order (unsigned, case-sensitive) once, when the lists are
// filled, instead of being kept ordered flight by flight.
struct LogbookSummary {
    KeyTexts keyTexts = std::make_shared<std::pmr::monotonic_buffer_resource>(HugePageResource());
    TextKeyMap<double> hoursByPlane;
    TextKeyMap<AirportFigures> airports;
    // Hours sums are kept in double precision: a float sum loses whole hours
    // once it passes about a hundred thousand.
    double hoursTotal = 0;
    double hoursNight = 0;
    double hoursInstrument = 0;
    double hoursMultiEngine = 0;
    // Counts wrap around at 32 bits as the signed counters of the file's
    // original tools did, but without undefined behaviour.
    std::uint32_t landingTotal = 0;
    std::uint32_t takeOffTotal = 0;
    // What the logbook's format records: the figures of the rest show empty.
    RecordedFields recorded;

    std::size_t PlaneCount() const { return hoursByPlane.size(); }
    std::size_t AirportCount() const { return airports.size(); }
};

// sum + hours, the flight's single-precision hours converted exactly to
// double. Which NaN an addition of two NaNs gives is left to the compiler's
// choice of operand order; here it is always the sum's, so that the figures
// come out the same whatever code sums them.
inline double AddHours(double sum, float hours) {
    return sum != sum ? sum : sum + static_cast<double>(hours);
}

enum class AirportEvent { TakeOff, Landings };

// Clears the summary and empties the statistics, planes and airports lists.
void ResetSummary(LogbookSummary& summary, LogbookLists& lists);
// The flight's part of the summary, in the order the figures are summed.
void AccumulateFlight(LogbookSummary& summary, const FlightRecord& flight);
// airport is non-empty; landings is used for AirportEvent::Landings only.
void CountAirport(LogbookSummary& summary, std::string_view airport, AirportEvent what,
                  int landings = 0);
void AddPlaneHours(LogbookSummary& summary, std::string_view title, float hours);
// Writes the planes, airports and statistics lists, in that order.
void FillSummaryLists(const LogbookSummary& summary, LogbookLists& lists);
// The same for flights that were handed on rather than kept in the logbook list.
void FillSummaryLists(const LogbookSummary& summary, LogbookLists& lists, std::size_t flights);

} // namespace quill
