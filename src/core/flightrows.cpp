#include "flightrows.h"

#include "logbookreader.h"
#include "numbertext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace quill {

namespace {

// The cells of one row, built into one reused buffer. The loading pass writes
// every cell once and in column order, so the buffer is the row's text as it
// is stored and goes into the list in one copy; cells written in another
// order are gathered one by one.
class RowBuilder {
public:
    void Clear() {
        size_ = 0;
        starts_.fill(0);
        ends_.fill(0);
    }

    // What is written between Begin and End is the cell's text.
    void Begin(std::size_t column) {
        current_ = column;
        start_ = static_cast<std::uint32_t>(size_);
    }
    void End() {
        if (current_ >= ends_.size())
            return;
        starts_[current_] = start_;
        ends_[current_] = static_cast<std::uint32_t>(size_);
    }

    // Room for bytes more bytes of text; Advance says how many were written.
    char* Room(std::size_t bytes) {
        if (capacity_ - size_ < bytes)
            Grow(bytes);
        return text_.get() + size_;
    }
    void Advance(const char* end) { size_ = static_cast<std::size_t>(end - text_.get()); }

    void Put(std::string_view value) {
        if (value.empty())
            return;
        std::memcpy(Room(value.size()), value.data(), value.size());
        size_ += value.size();
    }
    void Put(char c) {
        *Room(1) = c;
        ++size_;
    }
    void Set(std::size_t column, std::string_view value) {
        Begin(column);
        Put(value);
        End();
    }

    void AppendTo(TextTable& table) const {
        const std::string_view text(text_.get(), size_);
        if (InColumnOrder()) {
            table.AppendJoinedRow(text, ends_.data(), ends_.size());
            return;
        }
        std::array<std::string_view, logbook_column::kCount> views;
        for (std::size_t i = 0; i < views.size(); ++i)
            views[i] = text.substr(starts_[i], ends_[i] - starts_[i]);
        table.AppendRow(views.data(), views.size());
    }

private:
    // Whether the text is the cells one after another, column by column,
    // with nothing between or after them.
    bool InColumnOrder() const {
        std::uint32_t end = 0;
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            if (starts_[i] != end)
                return false;
            end = ends_[i];
        }
        return end == size_;
    }

    void Grow(std::size_t bytes) {
        const std::size_t capacity = std::max(2 * capacity_, size_ + bytes + 1024);
        auto text = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ != 0)
            std::memcpy(text.get(), text_.get(), size_);
        text_ = std::move(text);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::array<std::uint32_t, logbook_column::kCount> starts_{};
    std::array<std::uint32_t, logbook_column::kCount> ends_{};
    std::size_t current_ = 0;
    std::uint32_t start_ = 0;
};

std::uint32_t LandingCount(const FlightRecord& flight) {
    std::uint32_t count = flight.arrival.empty() ? 0 : 1;
    for (const LandingEntry& landing : flight.landings)
        count += landing.count;
    return count;
}

} // namespace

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

void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight,
                  std::size_t& rowCounter) {
    static thread_local RowBuilder row;
    row.Clear();
    const LogbookColumnIndices& at = lists.columns;
    const auto column = [](int index) { return static_cast<std::size_t>(index); };
    const auto putFixed = [&](std::size_t cell, double value) {
        row.Begin(cell);
        row.Advance(WriteFixed(row.Room(kMaxNumberText), value, 2));
        row.End();
    };

    row.Begin(logbook_column::kDate);
    char* text = row.Room(32);
    text = WriteZeroPadded(text, flight.day, 2);
    *text++ = '/';
    text = WriteZeroPadded(text, flight.month, 2);
    *text++ = '/';
    text = WriteZeroPadded(text, flight.year, 4);
    row.Advance(text);
    row.End();

    row.Begin(logbook_column::kTime);
    text = row.Room(32);
    text = WriteZeroPadded(text, flight.hour, 2);
    *text++ = ':';
    text = WriteZeroPadded(text, flight.minute, 2);
    row.Advance(text);
    row.End();

    row.Set(column(at.plane), flight.title);
    AddPlaneHours(summary, flight.title, flight.totalHours);

    row.Set(logbook_column::kRegistration, flight.registration);

    row.Set(column(at.from), flight.departure);
    if (!flight.departure.empty())
        CountAirport(summary, flight.departure, AirportEvent::TakeOff);

    row.Set(logbook_column::kTo, flight.arrival);
    if (!flight.arrival.empty())
        CountAirport(summary, flight.arrival, AirportEvent::Landings, 1);

    putFixed(column(at.total), flight.totalHours);
    summary.hoursTotal = summary.hoursTotal + flight.totalHours;

    putFixed(column(at.day), static_cast<double>(flight.totalHours) - flight.nightHours);

    putFixed(column(at.night), flight.nightHours);
    summary.hoursNight = summary.hoursNight + flight.nightHours;

    putFixed(column(at.ifr), flight.instrumentHours);
    summary.hoursInstrument = summary.hoursInstrument + flight.instrumentHours;

    row.Set(column(at.multi), flight.multiEngine() ? "Yes" : "");
    if (flight.multiEngine())
        summary.hoursMultiEngine = summary.hoursMultiEngine + flight.totalHours;

    row.Set(logbook_column::kAircraft, CategoryName(flight.category));

    row.Begin(logbook_column::kLandings);
    bool firstItem = true;
    for (const LandingEntry& landing : flight.landings) {
        if (!landing.airport.empty())
            CountAirport(summary, landing.airport, AirportEvent::Landings, landing.count);
        if (!firstItem)
            row.Put(',');
        firstItem = false;
        row.Put(landing.airport);
        text = row.Room(8);
        *text++ = '/';
        row.Advance(WriteInt(text, landing.count));
    }
    if (!flight.arrival.empty()) {
        if (!firstItem)
            row.Put(',');
        row.Put(flight.arrival);
        row.Put("/1");
    }
    row.End();

    const std::uint32_t landings = LandingCount(flight);
    row.Begin(column(at.count));
    row.Advance(WriteInt(row.Room(16), static_cast<std::int32_t>(landings)));
    row.End();
    summary.landingTotal += landings;

    row.Set(logbook_column::kComment, flight.comment);

    row.AppendTo(lists.logbook);
    ++rowCounter;
}

void AddTotalsRow(LogbookLists& lists, const LogbookSummary& summary, std::size_t rowCounter) {
    (void)rowCounter; // the totals row always follows the last flight row
    const LogbookColumnIndices& at = lists.columns;
    std::array<std::string, logbook_column::kCount> cells;
    const auto cell = [&](int index) -> std::string& {
        return cells[static_cast<std::size_t>(index)];
    };
    cell(logbook_column::kDate) = "TOTALS";
    cell(at.plane) = IntText(static_cast<std::int32_t>(summary.PlaneCount()));
    cell(at.total) = FixedText(summary.hoursTotal, 1);
    cell(at.day) = FixedText(static_cast<double>(summary.hoursTotal) - summary.hoursNight, 1);
    cell(at.night) = FixedText(summary.hoursNight, 1);
    cell(at.ifr) = FixedText(summary.hoursInstrument, 1);
    cell(at.multi) = FixedText(summary.hoursMultiEngine, 1);
    cell(at.from) = IntText(static_cast<std::int32_t>(summary.takeOffTotal));
    cell(at.count) = IntText(static_cast<std::int32_t>(summary.landingTotal));
    std::array<std::string_view, logbook_column::kCount> views;
    for (std::size_t i = 0; i < cells.size(); ++i)
        views[i] = cells[i];
    lists.logbook.AppendRow(views.data(), views.size());
}

bool LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                     LogbookSummary& summary, std::string* error) {
    return LoadLogbookFile(path, lists, summary, {}, error);
}

bool LoadLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                     LogbookSummary& summary,
                     const std::function<void(TextTable::RowView)>& flightRowAdded,
                     std::string* error) {
    ResetSummary(summary, lists);
    std::size_t rowCounter = 0;
    const bool opened = ReadFlightRecords(
        path,
        [&](const FlightRecord& flight) {
            AddFlightRow(lists, summary, flight, rowCounter);
            if (flightRowAdded)
                flightRowAdded(lists.logbook.Row(lists.logbook.RowCount() - 1));
        },
        error);
    if (!opened)
        return false;
    AddTotalsRow(lists, summary, rowCounter);
    FillSummaryLists(summary, lists);
    return true;
}

} // namespace quill
