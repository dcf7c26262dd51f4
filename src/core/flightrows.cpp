#include "flightrows.h"

#include "logbookreader.h"
#include "numbertext.h"

#include <array>

namespace quill {

namespace {

// The cells of one row, built into one reused buffer and stored at once.
class RowBuilder {
public:
    explicit RowBuilder(std::size_t columns) : starts_(columns), ends_(columns) {}

    void Clear() {
        text_.clear();
        std::fill(starts_.begin(), starts_.end(), 0);
        std::fill(ends_.begin(), ends_.end(), 0);
    }

    // What is appended to Text() between Begin and End is the cell's text.
    void Begin(std::size_t column) {
        current_ = column;
        start_ = text_.size();
    }
    void End() {
        if (current_ < ends_.size()) {
            starts_[current_] = start_;
            ends_[current_] = text_.size();
        }
    }
    std::string& Text() { return text_; }

    void Set(std::size_t column, std::string_view value) {
        Begin(column);
        text_.append(value);
        End();
    }

    void AppendTo(TextTable& table) {
        views_.resize(ends_.size());
        for (std::size_t i = 0; i < ends_.size(); ++i)
            views_[i] = std::string_view(text_).substr(starts_[i], ends_[i] - starts_[i]);
        table.AppendRow(views_.data(), views_.size());
    }

private:
    std::string text_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> ends_;
    std::vector<std::string_view> views_;
    std::size_t current_ = 0;
    std::size_t start_ = 0;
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
    static thread_local RowBuilder row(logbook_column::kCount);
    row.Clear();
    const LogbookColumnIndices& at = lists.columns;
    const auto column = [](int index) { return static_cast<std::size_t>(index); };
    std::string& text = row.Text();

    row.Begin(logbook_column::kDate);
    AppendZeroPadded(text, flight.day, 2);
    text += '/';
    AppendZeroPadded(text, flight.month, 2);
    text += '/';
    AppendZeroPadded(text, flight.year, 4);
    row.End();

    row.Begin(logbook_column::kTime);
    AppendZeroPadded(text, flight.hour, 2);
    text += ':';
    AppendZeroPadded(text, flight.minute, 2);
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

    row.Begin(column(at.total));
    AppendFixed(text, flight.totalHours, 2);
    row.End();
    summary.hoursTotal = summary.hoursTotal + flight.totalHours;

    row.Begin(column(at.day));
    AppendFixed(text, static_cast<double>(flight.totalHours) - flight.nightHours, 2);
    row.End();

    row.Begin(column(at.night));
    AppendFixed(text, flight.nightHours, 2);
    row.End();
    summary.hoursNight = summary.hoursNight + flight.nightHours;

    row.Begin(column(at.ifr));
    AppendFixed(text, flight.instrumentHours, 2);
    row.End();
    summary.hoursInstrument = summary.hoursInstrument + flight.instrumentHours;

    if (flight.multiEngine()) {
        row.Set(column(at.multi), "Yes");
        summary.hoursMultiEngine = summary.hoursMultiEngine + flight.totalHours;
    }

    row.Set(logbook_column::kAircraft, CategoryName(flight.category));

    row.Begin(logbook_column::kLandings);
    const std::size_t landingsStart = text.size();
    for (const LandingEntry& landing : flight.landings) {
        if (!landing.airport.empty())
            CountAirport(summary, landing.airport, AirportEvent::Landings, landing.count);
        if (text.size() != landingsStart)
            text += ',';
        text += landing.airport;
        text += '/';
        AppendInt(text, landing.count);
    }
    if (!flight.arrival.empty()) {
        if (text.size() != landingsStart)
            text += ',';
        text += flight.arrival;
        text += "/1";
    }
    row.End();

    const std::uint32_t landings = LandingCount(flight);
    row.Begin(column(at.count));
    AppendInt(text, static_cast<std::int32_t>(landings));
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
    ResetSummary(summary, lists);
    std::size_t rowCounter = 0;
    const bool opened = ReadFlightRecords(
        path,
        [&](const FlightRecord& flight) { AddFlightRow(lists, summary, flight, rowCounter); },
        error);
    if (!opened)
        return false;
    AddTotalsRow(lists, summary, rowCounter);
    FillSummaryLists(summary, lists);
    return true;
}

} // namespace quill
