/*
 * Turns a FlightRecord into a logbook row's text. WriteRow writes every column in order through
 * one cursor. It either notes each cell's end offset (BuildCells, used by AddFlightRow) or
 * separates the cells into a CR LF line (WriteFlightLine). WriteRow checks no room, so callers
 * first reserve MostFlightLineBytes. AddTotalsRow builds the summary row from the accumulated
 * totals.
 */
#include "flightrows.h"

#include "numbertext.h"
#include "textcopy.h"
#include "utf8text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace quill {

std::string_view CategoryName(std::uint16_t category) {
    switch (category) {
    case 1:
        return "Glider";
    case 2:
        return "Plane";
    case 3:
        return "Water";
    case 4:
        return "Helicopter";
    default:
        return "Unknown";
    }
}

void FlightRowText::Grow(std::size_t bytes) {
    // Capacity at least doubles, with 1024 bytes to spare. From 0, a need of 300 gives 1324; a
    // later need of 2000 gives max(2648, 3024) = 3024. The old contents are not kept, so this runs
    // only before a row is written.
    const std::size_t capacity = std::max(2 * m_capacity, bytes + 1024);
    m_text = std::make_unique_for_overwrite<char[]>(capacity);
    m_capacity = capacity;
}

// Fixed widths plus every text's length. The arrival counts twice because it is written in To and
// again in Landings. kLogbookColumnCount + 2 covers the separators and CR LF. kCount fits any
// 32-bit integer's text, "-2147483648" being 11 characters.
std::size_t MostFlightLineBytes(const FlightRecord& flight) {
    constexpr std::size_t kDateTime = 10 + 5;
    constexpr std::size_t kNumbers = 4 * kMaxNumberText;
    constexpr std::size_t kWords = 3 + 10; // "Yes", the longest category
    constexpr std::size_t kCount = 11;
    constexpr std::size_t kArrivalLanding = 3;       // ',' before, "/1" after
    constexpr std::size_t kLandingEntry = 1 + 1 + 5; // ',', '/', up to 65535
    std::size_t bytes = kDateTime + kNumbers + kWords + kCount + kArrivalLanding +
                        kLogbookColumnCount + 2 + flight.title.size() + flight.registration.size() +
                        flight.departure.size() + 2 * flight.arrival.size() +
                        flight.comment.size() + flight.aircraftType.size();
    for (const LandingEntry& landing : flight.landings)
        bytes += kLandingEntry + landing.airport.size();
    return bytes;
}

namespace {

// "%02d" and "%04d" of the date's and time's fields: inline for the values
// of every sound record, through the general writer for a damaged one.
char* WriteTwoWide(char* at, unsigned value) {
    // Month 7 gives "07".
    return value < 100 ? WriteTwoDigits(at, value) : WriteZeroPadded(at, value, 2);
}

char* WriteFourWide(char* at, unsigned value) {
    // Year 2024 is written as "20" then "24".
    return value < 10000 ? WriteTwoDigits(WriteTwoDigits(at, value / 100), value % 100)
                         : WriteZeroPadded(at, value, 4);
}

// Every cell once, in column order, so that the text is the row as stored:
// as cells, each one's end noted in ends, or as a delimited line. The row is
// written through one cursor into room made for the longest it can be.
// kFromUtf8: the flight's texts are UTF-8 and the line is written in
// Windows-1252, as the plain export writes it.
template <bool kLine, bool kFromUtf8 = false>
char* WriteRow(char* const text, const FlightRecord& flight, [[maybe_unused]] char separator,
               [[maybe_unused]] std::uint32_t* ends) {
    using enum LogbookColumn;
    char* at = text;
    // A cell's end is noted only for cells; a line marks its cells with separators instead.
    const auto end = [&](LogbookColumn column) {
        if constexpr (!kLine)
            ends[Index(column)] = static_cast<std::uint32_t>(at - text);
    };
    const auto next = [&] {
        if constexpr (kLine)
            *at++ = separator;
    };
    const auto copy = [&](std::string_view text) {
        if constexpr (kFromUtf8) {
            // ASCII texts are the same bytes in both encodings and are copied as they are.
            if (!IsAscii(text)) {
                at = WriteUtf8AsWindows1252(at, text);
                return;
            }
        }
        at = CopyText(at, text);
    };

    at = WriteTwoWide(at, flight.day);
    *at++ = '/';
    at = WriteTwoWide(at, flight.month);
    *at++ = '/';
    at = WriteFourWide(at, flight.year);
    end(Date);

    next();
    // An unrecorded time leaves the cell empty, but its end is still noted, so the later columns
    // keep their places.
    if (flight.recorded.time) {
        at = WriteTwoWide(at, flight.hour);
        *at++ = ':';
        at = WriteTwoWide(at, flight.minute);
    }
    end(Time);

    next();
    copy(flight.title);
    end(Plane);
    next();
    copy(flight.registration);
    end(Registration);
    next();
    copy(flight.departure);
    end(From);
    next();
    copy(flight.arrival);
    end(To);
    next();
    at = WriteHundredths(at, flight.totalHours);
    end(Total);
    next();
    // The Day cell is always written; DayHours gives the total where night is not recorded.
    at = WriteHundredths(at, DayHours(flight));
    end(Day);
    next();
    if (flight.recorded.night)
        at = WriteHundredths(at, flight.nightHours);
    end(Night);
    next();
    if (flight.recorded.instrument)
        at = WriteHundredths(at, flight.instrumentHours);
    end(Ifr);
    next();
    at = CopyText(at, flight.multiEngine() ? "Yes" : "");
    end(Multi);
    next();
    // The Aircraft column shows the category's name, or the aircraft type text where the category
    // is not recorded.
    if (flight.recorded.category)
        at = CopyText(at, CategoryName(flight.category));
    else
        copy(flight.aircraftType);
    end(Aircraft);

    next();
    bool firstItem = true;
    // Entries EGLL×2 and arrival KJFK give "EGLL/2,KJFK/1", and the Count cell then shows 3.
    for (const LandingEntry& landing : flight.landings) {
        if (!firstItem)
            *at++ = ',';
        firstItem = false;
        copy(landing.airport);
        *at++ = '/';
        at = WriteInt(at, landing.count);
    }
    if (flight.LandingAtArrival()) {
        if (!firstItem)
            *at++ = ',';
        copy(flight.arrival);
        *at++ = '/';
        *at++ = '1';
    }
    end(Landings);

    next();
    at = WriteInt(at, static_cast<std::int32_t>(flight.landingCount()));
    end(Count);
    next();
    copy(flight.comment);
    end(Comment);

    // Only a delimited line gets CR LF; cells end at the comment.
    if constexpr (kLine) {
        *at++ = '\r';
        *at++ = '\n';
    }
    return at;
}

} // namespace

void FlightRowText::BuildCells(const FlightRecord& flight) {
    const std::size_t most = MostFlightLineBytes(flight);
    // The room is made before WriteRow runs, because WriteRow never checks it.
    if (m_capacity < most)
        Grow(most);
    m_size = static_cast<std::size_t>(WriteRow<false>(m_text.get(), flight, 0, m_ends.data()) -
                                      m_text.get());
}

char* WriteIsoDate(char* at, const FlightRecord& flight) {
    at = WriteFourWide(at, flight.year);
    *at++ = '-';
    at = WriteTwoWide(at, flight.month);
    *at++ = '-';
    return WriteTwoWide(at, flight.day);
}

char* WriteFlightLine(char* at, const FlightRecord& flight, char separator) {
    // A delimited line is the plain export's, in Windows-1252.
    if (flight.text == TextEncoding::Utf8)
        return WriteRow<true, true>(at, flight, separator, nullptr);
    return WriteRow<true>(at, flight, separator, nullptr);
}

void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight) {
    AccumulateFlight(summary, flight);
    // Reused across calls on one thread, so its storage grows only when a longer row arrives.
    static thread_local FlightRowText row;
    row.BuildCells(flight);
    lists.logbook.AppendJoinedRow(row.Text(), row.CellEnds().data(), row.CellEnds().size());
}

void AddTotalsRow(LogbookLists& lists, const LogbookSummary& summary) {
    using enum LogbookColumn;
    std::array<std::string, kLogbookColumnCount> cells;
    // The Date cell holds the label, Plane the count of planes, From the take-offs and Count the
    // landings; the other cells stay empty. Hours have one decimal.
    cells[Index(Date)] = "TOTALS";
    cells[Index(Plane)] = IntText(static_cast<std::int32_t>(summary.PlaneCount()));
    const RecordedFields& recorded = summary.recorded;
    cells[Index(Total)] = FixedText(summary.hoursTotal, 1);
    // Day is computed from the totals even where night is not recorded.
    cells[Index(Day)] = FixedText(summary.hoursTotal - summary.hoursNight, 1);
    // Fields the format does not record stay empty rather than showing 0.
    if (recorded.night)
        cells[Index(Night)] = FixedText(summary.hoursNight, 1);
    if (recorded.instrument)
        cells[Index(Ifr)] = FixedText(summary.hoursInstrument, 1);
    if (recorded.multiEngine)
        cells[Index(Multi)] = FixedText(summary.hoursMultiEngine, 1);
    cells[Index(From)] = IntText(static_cast<std::int32_t>(summary.takeOffTotal));
    cells[Index(Count)] = IntText(static_cast<std::int32_t>(summary.landingTotal));
    std::array<std::string_view, kLogbookColumnCount> views;
    for (std::size_t i = 0; i < cells.size(); ++i)
        views[i] = cells[i];
    lists.logbook.AppendRow(views.data(), views.size());
}

} // namespace quill
