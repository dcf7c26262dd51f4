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
    Put("\r\n");
}

void FlightRowText::Begin(LogbookColumn column) {
    if (m_delimited && column != LogbookColumn::Date)
        Put(m_separator);
}

void FlightRowText::End(LogbookColumn column) {
    m_ends[Index(column)] = static_cast<std::uint32_t>(m_size);
}

void FlightRowText::Set(LogbookColumn column, std::string_view value) {
    Begin(column);
    Put(value);
    End(column);
}

void FlightRowText::SetFixed(LogbookColumn column, double value) {
    Begin(column);
    Advance(WriteFixed(Room(kMaxNumberText), value, 2));
    End(column);
}

char* FlightRowText::Room(std::size_t bytes) {
    if (m_capacity - m_size < bytes)
        Grow(bytes);
    return m_text.get() + m_size;
}

void FlightRowText::Put(std::string_view value) {
    if (value.empty())
        return;
    std::memcpy(Room(value.size()), value.data(), value.size());
    m_size += value.size();
}

void FlightRowText::Put(char c) {
    *Room(1) = c;
    ++m_size;
}

void FlightRowText::Grow(std::size_t bytes) {
    const std::size_t capacity = std::max(2 * m_capacity, m_size + bytes + 1024);
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size != 0)
        std::memcpy(text.get(), m_text.get(), m_size);
    m_text = std::move(text);
    m_capacity = capacity;
}

// Every cell once, in column order, so that the text is the row as stored.
void FlightRowText::Build(const FlightRecord& flight) {
    m_size = 0;
    using enum LogbookColumn;

    Begin(Date);
    char* text = Room(32);
    text = WriteZeroPadded(text, flight.day, 2);
    *text++ = '/';
    text = WriteZeroPadded(text, flight.month, 2);
    *text++ = '/';
    text = WriteZeroPadded(text, flight.year, 4);
    Advance(text);
    End(Date);

    Begin(Time);
    text = Room(32);
    text = WriteZeroPadded(text, flight.hour, 2);
    *text++ = ':';
    text = WriteZeroPadded(text, flight.minute, 2);
    Advance(text);
    End(Time);

    Set(Plane, flight.title);
    Set(Registration, flight.registration);
    Set(From, flight.departure);
    Set(To, flight.arrival);
    SetFixed(Total, flight.totalHours);
    SetFixed(Day, static_cast<double>(flight.totalHours) - flight.nightHours);
    SetFixed(Night, flight.nightHours);
    SetFixed(Ifr, flight.instrumentHours);
    Set(Multi, flight.multiEngine() ? "Yes" : "");
    Set(Aircraft, CategoryName(flight.category));

    Begin(Landings);
    bool firstItem = true;
    for (const LandingEntry& landing : flight.landings) {
        if (!firstItem)
            Put(',');
        firstItem = false;
        Put(landing.airport);
        text = Room(8);
        *text++ = '/';
        Advance(WriteInt(text, landing.count));
    }
    if (!flight.arrival.empty()) {
        if (!firstItem)
            Put(',');
        Put(flight.arrival);
        Put("/1");
    }
    End(Landings);

    Begin(Count);
    Advance(WriteInt(Room(16), static_cast<std::int32_t>(flight.landingCount())));
    End(Count);

    Set(Comment, flight.comment);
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
