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
    delimited_ = false;
    Build(flight);
}

void FlightRowText::BuildLine(const FlightRecord& flight, char separator) {
    delimited_ = true;
    separator_ = separator;
    Build(flight);
    Put("\r\n");
}

void FlightRowText::Begin(LogbookColumn column) {
    if (delimited_ && column != LogbookColumn::Date)
        Put(separator_);
}

void FlightRowText::End(LogbookColumn column) {
    ends_[Index(column)] = static_cast<std::uint32_t>(size_);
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
    if (capacity_ - size_ < bytes)
        Grow(bytes);
    return text_.get() + size_;
}

void FlightRowText::Put(std::string_view value) {
    if (value.empty())
        return;
    std::memcpy(Room(value.size()), value.data(), value.size());
    size_ += value.size();
}

void FlightRowText::Put(char c) {
    *Room(1) = c;
    ++size_;
}

void FlightRowText::Grow(std::size_t bytes) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + bytes + 1024);
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0)
        std::memcpy(text.get(), text_.get(), size_);
    text_ = std::move(text);
    capacity_ = capacity;
}

// Every cell once, in column order, so that the text is the row as stored.
void FlightRowText::Build(const FlightRecord& flight) {
    size_ = 0;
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
