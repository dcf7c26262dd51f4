#include "flightrows.h"

#include "numbertext.h"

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

void FlightRowText::BuildCells(const FlightRecord& flight) {
    m_delimited = false;
    Build(flight);
}

void FlightRowText::BuildLine(const FlightRecord& flight, char separator) {
    m_delimited = true;
    m_separator = separator;
    Build(flight);
}

void FlightRowText::Grow(std::size_t bytes) {
    const std::size_t capacity = std::max(2 * m_capacity, bytes + 1024);
    m_text = std::make_unique_for_overwrite<char[]>(capacity);
    m_capacity = capacity;
}

namespace {

// The most bytes a flight's row can take, line end included: its texts, the
// numbers at their longest, a separator before every cell.
std::size_t MostRowBytes(const FlightRecord& flight) {
    constexpr std::size_t kDateTime = 10 + 5;
    constexpr std::size_t kNumbers = 4 * kMaxNumberText;
    constexpr std::size_t kWords = 3 + 10; // "Yes", the longest category
    constexpr std::size_t kCount = 11;
    constexpr std::size_t kArrivalLanding = 3;       // ',' before, "/1" after
    constexpr std::size_t kLandingEntry = 1 + 1 + 3; // ',', '/', up to 255
    std::size_t bytes = kDateTime + kNumbers + kWords + kCount + kArrivalLanding +
                        kLogbookColumnCount + 2 + flight.title.size() + flight.registration.size() +
                        flight.departure.size() + 2 * flight.arrival.size() + flight.comment.size();
    for (const LandingEntry& landing : flight.landings)
        bytes += kLandingEntry + landing.airport.size();
    return bytes;
}

// "%02d" and "%04d" of the date's and time's fields: inline for the values
// of every sound record, through the general writer for a damaged one.
char* WriteTwoWide(char* at, unsigned value) {
    return value < 100 ? WriteTwoDigits(at, value) : WriteZeroPadded(at, value, 2);
}

char* WriteFourWide(char* at, unsigned value) {
    return value < 10000 ? WriteTwoDigits(WriteTwoDigits(at, value / 100), value % 100)
                         : WriteZeroPadded(at, value, 4);
}

char* Copy(char* at, std::string_view text) {
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

} // namespace

// Every cell once, in column order, so that the text is the row as stored.
// The room for the longest row is made first, and the row is written through
// one cursor: the buffer's members are not read again after every byte.
void FlightRowText::Build(const FlightRecord& flight) {
    using enum LogbookColumn;
    const std::size_t most = MostRowBytes(flight);
    if (m_capacity < most)
        Grow(most);
    char* const text = m_text.get();
    char* at = text;
    const bool delimited = m_delimited;
    const char separator = m_separator;
    std::uint32_t* const ends = m_ends.data();
    const auto end = [&](LogbookColumn column) {
        ends[Index(column)] = static_cast<std::uint32_t>(at - text);
    };
    const auto next = [&] {
        if (delimited)
            *at++ = separator;
    };

    at = WriteTwoWide(at, flight.day);
    *at++ = '/';
    at = WriteTwoWide(at, flight.month);
    *at++ = '/';
    at = WriteFourWide(at, flight.year);
    end(Date);

    next();
    at = WriteTwoWide(at, flight.hour);
    *at++ = ':';
    at = WriteTwoWide(at, flight.minute);
    end(Time);

    next();
    at = Copy(at, flight.title);
    end(Plane);
    next();
    at = Copy(at, flight.registration);
    end(Registration);
    next();
    at = Copy(at, flight.departure);
    end(From);
    next();
    at = Copy(at, flight.arrival);
    end(To);
    next();
    at = WriteFixed(at, flight.totalHours, 2);
    end(Total);
    next();
    at = WriteFixed(at, static_cast<double>(flight.totalHours) - flight.nightHours, 2);
    end(Day);
    next();
    at = WriteFixed(at, flight.nightHours, 2);
    end(Night);
    next();
    at = WriteFixed(at, flight.instrumentHours, 2);
    end(Ifr);
    next();
    at = Copy(at, flight.multiEngine() ? "Yes" : "");
    end(Multi);
    next();
    at = Copy(at, CategoryName(flight.category));
    end(Aircraft);

    next();
    bool firstItem = true;
    for (const LandingEntry& landing : flight.landings) {
        if (!firstItem)
            *at++ = ',';
        firstItem = false;
        at = Copy(at, landing.airport);
        *at++ = '/';
        at = WriteInt(at, landing.count);
    }
    if (!flight.arrival.empty()) {
        if (!firstItem)
            *at++ = ',';
        at = Copy(at, flight.arrival);
        *at++ = '/';
        *at++ = '1';
    }
    end(Landings);

    next();
    at = WriteInt(at, static_cast<std::int32_t>(flight.landingCount()));
    end(Count);
    next();
    at = Copy(at, flight.comment);
    end(Comment);

    if (delimited) {
        *at++ = '\r';
        *at++ = '\n';
    }
    m_size = static_cast<std::size_t>(at - text);
}

void AddTotalsRow(LogbookLists& lists, const LogbookSummary& summary) {
    using enum LogbookColumn;
    std::array<std::string, kLogbookColumnCount> cells;
    cells[Index(Date)] = "TOTALS";
    cells[Index(Plane)] = IntText(static_cast<std::int32_t>(summary.PlaneCount()));
    cells[Index(Total)] = FixedText(summary.hoursTotal, 1);
    cells[Index(Day)] = FixedText(static_cast<double>(summary.hoursTotal) - summary.hoursNight, 1);
    cells[Index(Night)] = FixedText(summary.hoursNight, 1);
    cells[Index(Ifr)] = FixedText(summary.hoursInstrument, 1);
    cells[Index(Multi)] = FixedText(summary.hoursMultiEngine, 1);
    cells[Index(From)] = IntText(static_cast<std::int32_t>(summary.takeOffTotal));
    cells[Index(Count)] = IntText(static_cast<std::int32_t>(summary.landingTotal));
    std::array<std::string_view, kLogbookColumnCount> views;
    for (std::size_t i = 0; i < cells.size(); ++i)
        views[i] = cells[i];
    lists.logbook.AppendRow(views.data(), views.size());
}

} // namespace quill
