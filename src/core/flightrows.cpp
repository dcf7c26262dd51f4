#include "flightrows.h"

#include "handoverqueue.h"
#include "logbookreader.h"
#include "numbertext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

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

    // A row built as a delimited line gets the separator before every cell
    // but the first.
    void Delimit(char separator) {
        separator_ = separator;
        delimited_ = true;
    }

    // What is written between Begin and End is the cell's text.
    void Begin(std::size_t column) {
        if (delimited_ && column != 0)
            Put(separator_);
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

    // The delimited row as one line, CR LF ended; gathered into joined when
    // the cells were written in another order.
    void HandLineTo(const FlightLineSink& sink, RowBuilder& joined) {
        if (InColumnOrder()) {
            Put("\r\n");
            sink(std::string_view(text_.get(), size_));
            return;
        }
        const std::string_view text(text_.get(), size_);
        joined.Clear();
        joined.Delimit(separator_);
        for (std::size_t i = 0; i < ends_.size(); ++i)
            joined.Set(i, text.substr(starts_[i], ends_[i] - starts_[i]));
        joined.HandLineTo(sink, joined);
    }

private:
    // Whether the text is the cells one after another, column by column,
    // with nothing between or after them but the separators of a line.
    bool InColumnOrder() const {
        const std::uint32_t gap = delimited_ ? 1 : 0;
        std::uint32_t end = 0;
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            if (starts_[i] != (i == 0 ? 0 : end + gap))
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
    char separator_ = ',';
    bool delimited_ = false;
};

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

void AccumulateFlight(LogbookSummary& summary, const FlightRecord& flight) {
    AddPlaneHours(summary, flight.title, flight.totalHours);
    if (!flight.departure.empty())
        CountAirport(summary, flight.departure, AirportEvent::TakeOff);
    if (!flight.arrival.empty())
        CountAirport(summary, flight.arrival, AirportEvent::Landings, 1);
    summary.hoursTotal = AddHours(summary.hoursTotal, flight.totalHours);
    summary.hoursNight = AddHours(summary.hoursNight, flight.nightHours);
    summary.hoursInstrument = AddHours(summary.hoursInstrument, flight.instrumentHours);
    if (flight.multiEngine())
        summary.hoursMultiEngine = AddHours(summary.hoursMultiEngine, flight.totalHours);
    for (const LandingEntry& landing : flight.landings) {
        if (!landing.airport.empty())
            CountAirport(summary, landing.airport, AirportEvent::Landings, landing.count);
    }
    summary.landingTotal += flight.landingCount();
}

namespace {

// The cells of the flight's row into row.
void BuildFlightRow(RowBuilder& row, const LogbookColumnIndices& at, const FlightRecord& flight) {
    row.Clear();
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

    row.Set(logbook_column::kRegistration, flight.registration);

    row.Set(column(at.from), flight.departure);

    row.Set(logbook_column::kTo, flight.arrival);

    putFixed(column(at.total), flight.totalHours);

    putFixed(column(at.day), static_cast<double>(flight.totalHours) - flight.nightHours);

    putFixed(column(at.night), flight.nightHours);
    putFixed(column(at.ifr), flight.instrumentHours);
    row.Set(column(at.multi), flight.multiEngine() ? "Yes" : "");

    row.Set(logbook_column::kAircraft, CategoryName(flight.category));

    row.Begin(logbook_column::kLandings);
    bool firstItem = true;
    for (const LandingEntry& landing : flight.landings) {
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

    row.Begin(column(at.count));
    row.Advance(WriteInt(row.Room(16), static_cast<std::int32_t>(flight.landingCount())));
    row.End();

    row.Set(logbook_column::kComment, flight.comment);
}

RowBuilder& ThreadRowBuilder() {
    static thread_local RowBuilder row;
    return row;
}

} // namespace

void AddFlightRow(LogbookLists& lists, LogbookSummary& summary, const FlightRecord& flight,
                  std::size_t& rowCounter) {
    AccumulateFlight(summary, flight);
    RowBuilder& row = ThreadRowBuilder();
    BuildFlightRow(row, lists.columns, flight);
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
                     LogbookSummary& summary, std::string* error, const DateRange& range) {
    ResetSummary(summary, lists);
    std::size_t rowCounter = 0;
    const bool opened = ReadFlightRecords(
        path,
        [&](const FlightRecord& flight) {
            if (range.Keeps(flight))
                AddFlightRow(lists, summary, flight, rowCounter);
        },
        error);
    if (!opened)
        return false;
    AddTotalsRow(lists, summary, rowCounter);
    FillSummaryLists(summary, lists);
    return true;
}

namespace {

// Flight bodies on their way from the reading thread to the thread that
// builds their rows: each as its length (four bytes) and its bytes, one
// after another. The bytes are decoded again there, which costs less than
// carrying decoded records from one core's caches to the other's.
struct FlightBatch {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

constexpr std::size_t kBatchBytes = std::size_t{256} << 10;
constexpr std::size_t kBatchesWaiting = 16;
// The largest body a record can have, with its length.
constexpr std::size_t kMaxBodyEntry = 0x10000 + sizeof(std::uint32_t);

// Builds the rows of the flights it is handed, in file order, and passes
// them on to the sink: on a thread of its own, or on the caller's when no
// thread can be started. An exception in the sink is carried to Finish.
class RowBuildingThread {
public:
    RowBuildingThread(const LogbookColumnIndices& columns, char separator,
                      const FlightLineSink& sink)
        : columns_(columns), sink_(sink), queue_(kBatchesWaiting) {
        row_.Delimit(separator);
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // The rows are then built as the flights come.
        }
    }
    RowBuildingThread(const RowBuildingThread&) = delete;
    RowBuildingThread& operator=(const RowBuildingThread&) = delete;
    ~RowBuildingThread() {
        if (!thread_.joinable())
            return;
        queue_.Abandon();
        thread_.join();
    }

    void Add(std::span<const unsigned char> body, const FlightRecord& flight) {
        if (!thread_.joinable()) {
            HandOn(flight);
            return;
        }
        if (filling_.capacity - filling_.size < kMaxBodyEntry) {
            if (filling_.size != 0)
                queue_.Push(std::move(filling_));
            filling_ = queue_.Reuse();
            if (!filling_.bytes) {
                filling_.capacity = kBatchBytes;
                filling_.bytes = std::make_unique_for_overwrite<unsigned char[]>(kBatchBytes);
            }
            filling_.size = 0;
        }
        const auto length = static_cast<std::uint32_t>(body.size());
        unsigned char* at = filling_.bytes.get() + filling_.size;
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + sizeof length, body.data(), body.size());
        filling_.size += sizeof length + body.size();
    }

    // Every row has gone to the sink once this returns.
    void Finish() {
        if (!thread_.joinable())
            return;
        if (filling_.size != 0)
            queue_.Push(std::move(filling_));
        queue_.Close();
        thread_.join();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    // On the building thread, or on the caller's without one.
    void HandOn(const FlightRecord& flight) {
        BuildFlightRow(row_, columns_, flight);
        row_.HandLineTo(sink_, joined_);
    }

    void Run() {
        FlightRecord flight;
        try {
            while (std::optional<FlightBatch> batch = queue_.Pop()) {
                const unsigned char* at = batch->bytes.get();
                const unsigned char* const end = at + batch->size;
                while (at != end) {
                    std::uint32_t length;
                    std::memcpy(&length, at, sizeof length);
                    at += sizeof length;
                    // The body decoded on the reading thread; it decodes alike.
                    DecodeFlightBody({at, length}, flight);
                    HandOn(flight);
                    at += length;
                }
                batch->size = 0;
                queue_.GiveBack(std::move(*batch));
            }
        } catch (...) {
            failure_ = std::current_exception();
            queue_.Abandon();
        }
    }

    const LogbookColumnIndices& columns_;
    const FlightLineSink& sink_;
    HandOverQueue<FlightBatch> queue_;
    FlightBatch filling_;
    RowBuilder row_, joined_;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace

bool StreamLogbookFile(const std::filesystem::path& path, LogbookLists& lists,
                       LogbookSummary& summary, char separator, const FlightLineSink& flightLines,
                       std::string* error, const DateRange& range) {
    ResetSummary(summary, lists);
    RowBuildingThread rows(lists.columns, separator, flightLines);
    std::size_t flights = 0;
    const bool opened = ReadFlightBodies(
        path,
        [&](std::span<const unsigned char> body, const FlightRecord& flight) {
            if (!range.Keeps(flight))
                return;
            AccumulateFlight(summary, flight);
            rows.Add(body, flight);
            ++flights;
        },
        error);
    if (!opened)
        return false;
    rows.Finish();
    AddTotalsRow(lists, summary, flights);
    FillSummaryLists(summary, lists, flights);
    return true;
}

} // namespace quill
