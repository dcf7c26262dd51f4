#include "logbookcheck.h"

#include "broken.h"
#include "cli/textlayout.h"
#include "core/loadingpass.h"
#include "core/logbookreader.h"
#include "core/rowsort.h"
#include "core/streamedpass.h"
#include "export/delimitedwriter.h"
#include "window/headerclicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace quill::hostile {

namespace {

using Row = std::vector<std::string>;

// The bytes as a file the real reader opens by path: a memory file, so the
// check touches no disk.
class MemoryFile {
public:
    explicit MemoryFile(std::span<const unsigned char> bytes)
        : fd_(::memfd_create("logbook.bin", MFD_CLOEXEC)) {
        Require(fd_ >= 0, "cannot make a memory file");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
            Require(wrote > 0, "cannot fill the memory file");
            done += static_cast<std::size_t>(wrote);
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::filesystem::path Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// A folder of this process for export files, removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("quill-hostile-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The flights as the stream overload of the reader decodes them, from
// memory: the second, independent way the same bytes are read.
std::vector<FlightRecord> FlightsFromMemory(std::span<const unsigned char> bytes) {
    std::vector<FlightRecord> flights;
    static unsigned char none = 0;
    void* data = bytes.empty() ? &none : const_cast<unsigned char*>(bytes.data());
    std::FILE* stream = ::fmemopen(data, bytes.size(), "rb");
    Require(stream != nullptr, "fmemopen failed");
    ReadFlightRecords(stream, [&](const FlightRecord& flight) { flights.push_back(flight); });
    std::fclose(stream);
    return flights;
}

std::string Printf(const char* format, double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Int(std::int64_t value) {
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string Category(std::uint16_t code) {
    static const char* const names[] = {"Unknown", "Glider", "Plane", "Water", "Helicopter"};
    return names[code <= 4 ? code : 0];
}

// What the four tables must hold for these flights, computed the plain way:
// ordered maps, printf, one pass in file order.
struct ExpectedTables {
    std::vector<Row> logbook, statistics, planes, airports;
};

ExpectedTables Expect(const std::vector<FlightRecord>& flights) {
    ExpectedTables expected;
    std::map<std::string, float> hoursByPlane;
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> airports; // landings, take-offs
    float total = 0, night = 0, instrument = 0, multi = 0;
    std::uint32_t landingTotal = 0, takeOffTotal = 0;
    // Once a sum is NaN it keeps that NaN, whichever NaN is added to it.
    const auto addHours = [](float& sum, float hours) {
        if (!std::isnan(sum))
            sum += hours;
    };

    for (const FlightRecord& f : flights) {
        char date[64], time[32];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", f.day, f.month, f.year);
        std::snprintf(time, sizeof time, "%02d:%02d", f.hour, f.minute);
        addHours(hoursByPlane[f.title], f.totalHours);
        if (!f.departure.empty()) {
            ++airports[f.departure].second;
            ++takeOffTotal;
        }
        std::uint32_t count = 0;
        std::string landings;
        for (const LandingEntry& entry : f.landings) {
            if (!entry.airport.empty())
                airports[entry.airport].first += entry.count;
            landings += (landings.empty() ? "" : ",") + entry.airport + "/" + Int(entry.count);
            count += entry.count;
        }
        if (!f.arrival.empty()) {
            airports[f.arrival].first += 1;
            landings += (landings.empty() ? "" : ",") + f.arrival + "/1";
            count += 1;
        }
        landingTotal += count;
        addHours(total, f.totalHours);
        addHours(night, f.nightHours);
        addHours(instrument, f.instrumentHours);
        if (f.multiEngine())
            addHours(multi, f.totalHours);
        expected.logbook.push_back(
            {date, time, f.title, f.registration, f.departure, f.arrival,
             Printf("%.2f", f.totalHours),
             Printf("%.2f", static_cast<double>(f.totalHours) - f.nightHours),
             Printf("%.2f", f.nightHours), Printf("%.2f", f.instrumentHours),
             f.multiEngine() ? "Yes" : "", Category(f.category), landings, Int(count), f.comment});
    }
    expected.logbook.push_back({"TOTALS", "", Int(static_cast<std::int64_t>(hoursByPlane.size())),
                                "", Int(takeOffTotal), "", Printf("%.1f", total),
                                Printf("%.1f", static_cast<double>(total) - night),
                                Printf("%.1f", night), Printf("%.1f", instrument),
                                Printf("%.1f", multi), "", "", Int(landingTotal), ""});

    for (const auto& [title, hours] : hoursByPlane)
        expected.planes.push_back({title, Printf("%.1f", hours)});
    for (const auto& [id, figures] : airports)
        expected.airports.push_back({id, Int(figures.first), Int(figures.second)});

    std::string average = "0.00 hours (0 min)";
    if (!flights.empty()) {
        const double hours = static_cast<double>(total) / static_cast<double>(flights.size());
        const double minutes = std::trunc(hours * 60.0);
        const bool fits = minutes >= -2147483648.0 && minutes <= 2147483647.0;
        char text[600];
        std::snprintf(text, sizeof text, "%.2f hours (%d min)", hours,
                      fits ? static_cast<int>(minutes) : INT32_MIN);
        average = text;
    }
    expected.statistics = {
        {"Flights", Int(static_cast<std::int64_t>(flights.size()))},
        {"Planes used", Int(static_cast<std::int64_t>(hoursByPlane.size()))},
        {"Airports used", Int(static_cast<std::int64_t>(airports.size()))},
        {"Take Off", Int(takeOffTotal)},
        {"Landing", Int(landingTotal)},
        {"Hours", Printf("%.1f", total)},
        {"Night", Printf("%.1f", night)},
        {"IFR", Printf("%.1f", instrument)},
        {"Multi", Printf("%.1f", multi)},
        {"Avg Flight Time", average},
    };
    return expected;
}

std::vector<Row> Rows(const TextTable& list) {
    std::vector<Row> rows(list.RowCount());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < list.ColumnCount(); ++k)
            rows[r].emplace_back(list.GetItemText(r, k));
    return rows;
}

void RequireTable(const TextTable& list, const std::vector<Row>& expected, const char* name) {
    const std::vector<Row> rows = Rows(list);
    Require(rows.size() == expected.size(), std::string(name) + ": " + std::to_string(rows.size()) +
                                                " rows, " + std::to_string(expected.size()) +
                                                " expected");
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t k = 0; k < rows[r].size(); ++k)
            Require(rows[r][k] == expected[r][k], std::string(name) + " row " + std::to_string(r) +
                                                      " column " + std::to_string(k) + ": '" +
                                                      rows[r][k] + "', expected '" +
                                                      expected[r][k] + "'");
}

// The delimited text of a list, assembled independently of the writer.
std::string DelimitedText(const TextTable& list, bool dropLastRow, char separator) {
    std::string text;
    for (std::size_t k = 0; k < list.ColumnCount(); ++k)
        text += (k ? std::string(1, separator) : "") + list.Column(k).title.substr(0, 127);
    text += "\r\n";
    const std::size_t rows = list.RowCount() - (dropLastRow ? 1 : 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k < list.ColumnCount(); ++k) {
            if (k)
                text += separator;
            text += list.GetItemText(r, k);
        }
        text += "\r\n";
    }
    return text;
}

std::size_t CountLineEnds(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", at + 2))
        ++count;
    return count;
}

void CheckExport(const LogbookLists& lists, ListKind kind, char separator) {
    const TextTable& list = lists.List(kind);
    const std::string name(ExportName(kind));
    std::string buffer = "untouched";
    const bool written = WriteDelimitedList(list, nullptr, &lists.logbook, &buffer, separator);
    if (list.Empty()) {
        Require(!written && buffer == "untouched", name + ": an empty list was written");
        return;
    }
    Require(written, name + ": the writer gave up");
    const bool isLogbook = kind == ListKind::Logbook;
    Require(buffer == DelimitedText(list, isLogbook, separator), name + ": wrong delimited text");

    // One line per written row plus the header, less the line ends that cells
    // carry themselves (comments and titles are the file's raw bytes).
    std::size_t inCells = 0;
    for (std::size_t r = 0; r < list.RowCount(); ++r)
        for (std::size_t k = 0; k < list.ColumnCount(); ++k)
            inCells += CountLineEnds(list.GetItemText(r, k));
    if (isLogbook) // the totals row holds no line end
        Require(CountLineEnds(buffer) - inCells == list.RowCount(), name + ": line count");
    else
        Require(CountLineEnds(buffer) - inCells == list.RowCount() + 1, name + ": line count");
}

void CheckFileExport(const LogbookLists& lists) {
    static ScratchFolder scratch;
    const std::filesystem::path path = scratch.Path() / "logbook.csv";
    std::string buffer;
    Require(WriteDelimitedList(lists.logbook, &path, &lists.logbook, &buffer, ';'),
            "the logbook export to a file failed");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Require(file != nullptr, "the exported file is missing");
    std::string content(buffer.size() + 1, '\0');
    const std::size_t got = std::fread(content.data(), 1, content.size(), file);
    std::fclose(file);
    content.resize(got);
    Require(content == buffer, "the exported file differs from the text buffer");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        ++entries;
    Require(entries == 1, "the export left a temporary file behind");
    std::filesystem::remove(path);
}

std::vector<Row> SortedCopy(std::vector<Row> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Clicks on every column of a sortable list, each twice: the rows stay the
// same rows, in the order the click asked for. A second click on a column
// reverses the direction; a click on another column keeps it.
void CheckSorting(LogbookLists& lists, ListKind kind) {
    TextTable& list = lists.List(kind);
    const std::vector<Row> before = SortedCopy(Rows(list));
    SortState state;
    bool ascending = true;
    const int columns = static_cast<int>(list.ColumnCount());
    for (int click = 0; click < 2 * columns; ++click) {
        const int column = click / 2;
        if (click % 2 == 1)
            ascending = !ascending;
        const std::optional<HeaderSort> clicked = HeaderClick(state, kind, column);
        Require(clicked.has_value(), "a click on a sortable list asked for no sort");
        Require(clicked->ascending == ascending, "the click did not set the direction");
        SortListRows(list, kind, clicked->column, clicked->ascending);
        for (std::size_t r = 0; r + 1 < list.RowCount(); ++r) {
            const int order = kind == ListKind::Planes
                                  ? ComparePlaneRows(list, r, r + 1, column, clicked->ascending)
                                  : CompareAirportRows(list, r, r + 1, column, clicked->ascending);
            Require(order <= 0,
                    std::string(ExportName(kind)) + ": rows out of order after a click");
        }
        Require(SortedCopy(Rows(list)) == before, "sorting changed the rows");
    }
    std::string text;
    if (!list.Empty()) {
        WriteDelimitedList(list, nullptr, &lists.logbook, &text, ',');
        Require(text == DelimitedText(list, false, ','), "the export ignores the sorted order");
    }
}

void CheckLayout(const LogbookLists& lists) {
    for (ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        std::ostringstream out;
        WriteAlignedTable(out, ExportName(kind), lists.List(kind));
        const std::string text = out.str();
        Require(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) ==
                    lists.List(kind).RowCount() + 2,
                std::string(ExportName(kind)) + ": the aligned table has stray lines");
    }
}

} // namespace

// The export that never keeps the flight rows gives the stored pass's lines
// and summary lists.
void CheckStreamedPass(const std::filesystem::path& path, const LogbookLists& stored) {
    LogbookLists lists;
    LogbookSummary summary;
    std::string lines;
    Require(
        StreamLogbookFile(path, lists, summary, ';', [&](std::string_view line) { lines += line; }),
        "the streamed pass did not open a regular file");
    const std::string expected = DelimitedText(stored.logbook, true, ';');
    Require(lines == expected.substr(expected.find("\r\n") + 2), "streamed lines differ");
    Require(Rows(lists.logbook) == std::vector<Row>{Rows(stored.logbook).back()},
            "the streamed pass kept flight rows");
    Require(Rows(lists.statistics) == Rows(stored.statistics) &&
                Rows(lists.planes) == Rows(stored.planes) &&
                Rows(lists.airports) == Rows(stored.airports),
            "the streamed pass's summary lists differ");
}

std::string CheckLogbookBytes(std::span<const unsigned char> bytes) {
    try {
        const std::vector<FlightRecord> flights = FlightsFromMemory(bytes);
        LogbookLists lists;
        LogbookSummary summary;
        {
            const MemoryFile file(bytes);
            std::string error;
            Require(LoadLogbookFile(file.Path(), lists, summary, &error),
                    "a regular file was not opened: " + error);
            CheckStreamedPass(file.Path(), lists);
        }
        const ExpectedTables expected = Expect(flights);
        RequireTable(lists.logbook, expected.logbook, "logbook");
        RequireTable(lists.statistics, expected.statistics, "statistics");
        RequireTable(lists.planes, expected.planes, "planes");
        RequireTable(lists.airports, expected.airports, "airports");

        for (ListKind kind :
             {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports})
            for (char separator : {',', ';'})
                CheckExport(lists, kind, separator);
        CheckFileExport(lists);
        CheckLayout(lists);

        SortState state;
        const std::size_t statisticsRows = lists.statistics.RowCount();
        Require(!HeaderClick(state, ListKind::Logbook, 0) &&
                    !HeaderClick(state, ListKind::Statistics, 0),
                "a click on the logbook or statistics list asked for a sort");
        for (ListKind kind : {ListKind::Logbook, ListKind::Statistics}) {
            const std::vector<std::size_t> order = SortListRows(lists.List(kind), kind, 0, true);
            Require(std::is_sorted(order.begin(), order.end()),
                    "the logbook or statistics list was sorted");
        }
        Require(lists.logbook.GetItemText(lists.logbook.RowCount() - 1, 0) == "TOTALS" &&
                    lists.statistics.RowCount() == statisticsRows,
                "an unsortable list changed");
        CheckSorting(lists, ListKind::Planes);
        CheckSorting(lists, ListKind::Airports);
    } catch (const Broken& broken) {
        return broken.what;
    }
    return {};
}

} // namespace quill::hostile
