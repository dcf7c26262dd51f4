#pragma once

#include "logbooklists.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quill {

struct AirportFigures {
    std::int32_t landings = 0;
    std::int32_t takeOffs = 0;
};

// Hashes a text key, so that a figure is looked up by the record's text
// without a string made for it.
struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};

template <typename Value>
using TextKeyMap = std::unordered_map<std::string, Value, TextKeyHash, std::equal_to<>>;

// The figures of one loading pass that belong to no single row.
//
// The distinct titles and airports are the keys of the hashed maps; they are
// put in ascending byte order (unsigned, case-sensitive) once, when the lists
// are filled, instead of being kept ordered flight by flight.
struct LogbookSummary {
    TextKeyMap<float> hoursByPlane;
    TextKeyMap<AirportFigures> airports;
    float hoursTotal = 0;
    float hoursNight = 0;
    float hoursInstrument = 0;
    float hoursMultiEngine = 0;
    // Counts wrap around at 32 bits as the signed counters of the file's
    // original tools did, but without undefined behaviour.
    std::uint32_t landingTotal = 0;
    std::uint32_t takeOffTotal = 0;

    std::size_t PlaneCount() const { return hoursByPlane.size(); }
    std::size_t AirportCount() const { return airports.size(); }
};

// sum + hours in single precision. Which NaN an addition of two NaNs gives
// is left to the compiler's choice of operand order; here it is always the
// sum's, so that the figures come out the same whatever code sums them.
inline float AddHours(float sum, float hours) {
    return sum != sum ? sum : sum + hours;
}

enum class AirportEvent { TakeOff, Landings };

// Clears the summary and empties the statistics, planes and airports lists.
void ResetSummary(LogbookSummary& summary, LogbookLists& lists);
// airport is non-empty; landings is used for AirportEvent::Landings only.
void CountAirport(LogbookSummary& summary, std::string_view airport, AirportEvent what,
                  int landings = 0);
void AddPlaneHours(LogbookSummary& summary, std::string_view title, float hours);
// Writes the planes, airports and statistics lists, in that order.
void FillSummaryLists(const LogbookSummary& summary, LogbookLists& lists);
// The same for flights that were handed on rather than kept in the logbook list.
void FillSummaryLists(const LogbookSummary& summary, LogbookLists& lists, std::size_t flights);

} // namespace quill
