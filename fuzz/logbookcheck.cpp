/*
 * Checks one input against reference versions of every stage a logbook passes through.
 * CheckLogbookBytes first sees whether the bytes are refused as text; if not, it gathers the
 * flights through the record reader, loads the four lists from a memory file, checks the streamed
 * pass, and compares the lists cell by cell with tables built from the same flights. The delimited
 * exports with both separators, an export to a real file and the aligned layout are then checked
 * against the loaded lists. Header-click sorting comes last because it reorders the planes and
 * airports lists in place. A failed check ends the run as a caught Broken whose text is returned.
 */
#include "logbookcheck.h"

#include "broken.h"
#include "cli/textlayout.h"
#include "core/rowsort.h"
#include "core/utf8text.h"
#include "export/delimitedwriter.h"
#include "formats/loadingpass.h"
#include "formats/logbookfile.h"
#include "formats/streamedpass.h"
#include "referenceorder.h"
#include "referencetables.h"
#include "referencetext.h"
#include "window/headerclicks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace quill::hostile {

namespace {

using quill::testing::ReferenceDelimited;
using quill::testing::ReferenceRows;
using quill::testing::TableRows;

// The bytes as a file the real reader opens by path: a memory file, so the
// check touches no disk.
class MemoryFile {
public:
    // memfd_create gives an anonymous file held in memory, and write may take fewer bytes than
    // asked, so the loop resumes at `done` until every byte is in; a zero or negative return fails
    // the check instead of looping forever.
    explicit MemoryFile(std::span<const unsigned char> bytes)
        : m_fd(::memfd_create("logbook.bin", MFD_CLOEXEC)) {
        Require(m_fd >= 0, "cannot make a memory file");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            Require(wrote > 0, "cannot fill the memory file");
            done += static_cast<std::size_t>(wrote);
        }
    }
    // Only a descriptor that memfd_create actually returned is closed; -1 is left alone.
    ~MemoryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copies are forbidden because two objects would close the same descriptor twice.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Opening the /proc/self/fd link reopens the memory file from its start, so the reader sees
    // all the bytes even though the write offset sits at the end; the path is valid only while
    // this object lives.
    std::filesystem::path Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
    int m_fd;
};

// A folder of this process for export files, removed at exit.
class ScratchFolder {
public:
    // The process id in the folder name keeps fuzzing processes that run side by side out of each
    // other's files; create_directories does not fail when the folder already exists.
    ScratchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("quill-hostile-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        // The error_code overload of remove_all does not throw, so a failed removal cannot escape
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The flights as the reader hands them over, before any table is made of them.
std::vector<KeptFlight> FlightsFromMemory(std::span<const unsigned char> bytes) {
    // Each record the reader hands to the callback is kept as a KeptFlight, in reading order;
    // these are the flights the reference tables are built from.
    std::vector<KeptFlight> flights;
    const MemoryFile file(bytes);
    // The input is always a regular file, so any failure to open it counts as a broken invariant
    // rather than a rejected input.
    Require(ReadFlightRecords(file.Path(),
                              [&](const FlightRecord& flight) { flights.emplace_back(flight); })
                .Ok(),
            "a regular file was not opened");
    return flights;
}

// The row counts must match before any cell is compared; after that the first differing cell is
// reported with its row, column, actual text and expected text.
void RequireTable(const TextTable& list, const ReferenceRows& expected, const char* name) {
    const ReferenceRows rows = TableRows(list);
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

// Counts CR LF pairs without overlap; a lone CR or LF is not counted. For example "a\r\n\r\nb"
// gives 2 and "\r\r\n" gives 1.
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
    // The buffer starts with a marker text so the check can tell whether the writer touched it
    // when the list is empty.
    std::string buffer = "untouched";
    // A null path sends the export to the buffer alone; LastRowOf(kind) picks how each kind's last
    // row is treated.
    const Result written = WriteDelimitedList(list, nullptr, LastRowOf(kind), &buffer, separator);
    Require(written.Ok(), name + ": the writer failed on a buffer");
    if (list.Empty()) {
        Require(buffer == "untouched", name + ": an empty list was written");
        return;
    }
    const bool isLogbook = kind == ListKind::Logbook;
    Require(buffer == ReferenceDelimited(list, isLogbook, separator),
            name + ": wrong delimited text");

    // One line per written row plus the header, less the line ends that cells
    // carry themselves (comments and titles are the file's raw bytes).
    std::size_t inCells = 0;
    for (std::size_t r = 0; r < list.RowCount(); ++r)
        for (std::size_t k = 0; k < list.ColumnCount(); ++k)
            inCells += CountLineEnds(list.GetItemText(r, k));
    // The subtraction is unsigned, so a buffer with too few line ends wraps to a huge count and
    // fails as well. Example: a logbook list of three rows (two flights and totals) whose one
    // comment holds a CR LF must give a buffer with 4 line ends; a planes list of three rows with
    // no line ends in its cells needs 4.
    if (isLogbook) // the totals row holds no line end
        Require(CountLineEnds(buffer) - inCells == list.RowCount(), name + ": line count");
    else
        Require(CountLineEnds(buffer) - inCells == list.RowCount() + 1, name + ": line count");
}

void CheckFileExport(const LogbookLists& lists) {
    // The folder is static, so it is made once, shared by every fuzz input, and removed when the
    // process exits.
    static ScratchFolder scratch;
    const std::filesystem::path path = scratch.Path() / "logbook.csv";
    std::string buffer;
    // The same export goes to the file and to the buffer, so the two can be compared byte for
    // byte.
    Require(WriteDelimitedList(lists.logbook, &path, LastRow::LeftOut, &buffer, ';').Ok(),
            "the logbook export to a file failed");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Require(file != nullptr, "the exported file is missing");
    // One byte more than the buffer is read, so a file longer than the buffer shows up as a
    // mismatch instead of being cut to fit.
    std::string content(buffer.size() + 1, '\0');
    const std::size_t got = std::fread(content.data(), 1, content.size(), file);
    std::fclose(file);
    content.resize(got);
    Require(content == buffer, "the exported file differs from the text buffer");
    // The folder must hold only logbook.csv after the write: any other entry is a file the writer
    // left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        ++entries;
    Require(entries == 1, "the export left a temporary file behind");
    // The file is removed so the next input starts again with an empty folder.
    std::filesystem::remove(path);
}

ReferenceRows SortedCopy(ReferenceRows rows) {
    // Sorting both sides turns row lists into multisets, so the check sees which rows exist
    // without caring about their order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Clicks on every column of a sortable list, each twice: the rows stay the
// same rows, in the order the click asked for. A second click on a column
// reverses the direction; a click on another column keeps it.
void CheckSorting(LogbookLists& lists, ListKind kind) {
    TextTable& list = lists.List(kind);
    // The rows as a sorted multiset before any click; every sort must keep exactly these rows.
    const ReferenceRows before = SortedCopy(TableRows(list));
    SortState state;
    bool ascending = true;
    const int columns = static_cast<int>(list.ColumnCount());
    // Two clicks per column in turn. Trace: click 0 on column 0 expects ascending; click 1 on
    // column 0 flips it to descending; click 2 moves to column 1 and keeps descending; click 3
    // flips it back to ascending.
    for (int click = 0; click < 2 * columns; ++click) {
        const int column = click / 2;
        if (click % 2 == 1)
            ascending = !ascending;
        const std::optional<HeaderSort> clicked = HeaderClick(state, kind, column);
        Require(clicked.has_value(), "a click on a sortable list asked for no sort");
        Require(clicked->ascending == ascending, "the click did not set the direction");
        SortListRows(list, kind, clicked->column, clicked->ascending);
        // Each adjacent pair is checked with the reference order, with the pair swapped for a
        // descending sort.
        for (std::size_t r = 0; r + 1 < list.RowCount(); ++r) {
            const bool inOrder =
                clicked->ascending ? quill::testing::ReferenceInOrder(list, kind, r, r + 1, column)
                                   : quill::testing::ReferenceInOrder(list, kind, r + 1, r, column);
            Require(inOrder, std::string(ExportName(kind)) + ": rows out of order after a click");
        }
        Require(SortedCopy(TableRows(list)) == before, "sorting changed the rows");
    }
    std::string text;
    // The export of a sorted list must follow the sorted order; false is passed because only the
    // planes and airports lists reach this function.
    if (!list.Empty()) {
        (void)WriteDelimitedList(list, nullptr, LastRowOf(kind), &text, ',');
        Require(text == ReferenceDelimited(list, false, ','),
                "the export ignores the sorted order");
    }
}

void CheckLayout(const LogbookLists& lists) {
    // All four lists go through the terminal layout and must match the reference rendering
    // exactly.
    for (ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        std::ostringstream out;
        WriteAlignedTable(out, ExportName(kind), lists.List(kind));
        Require(out.str() == quill::testing::ReferenceAligned(ExportName(kind), lists.List(kind)),
                std::string(ExportName(kind)) + ": the aligned table differs from its rules");
    }
}

} // namespace

// The export that never keeps the flight rows gives the stored pass's lines
// and summary lists.
void CheckStreamedPass(const std::filesystem::path& path, const LogbookLists& stored) {
    LogbookLists lists;
    LogbookSummary summary;
    std::string lines;
    // Each streamed line is appended as it comes, so `lines` holds the whole flight part of the
    // export in order.
    Require(
        StreamLogbookFile(path, lists, summary, ';', [&](std::string_view line) { lines += line; })
            .Ok(),
        "the streamed pass did not open a regular file");
    // The expected text is the reference export of the stored logbook list, converted with that
    // list's own encoding.
    std::string expected;
    AppendAsWindows1252(expected, ReferenceDelimited(stored.logbook, true, ';'),
                        stored.logbook.Encoding());
    // The streamed pass gives no title line, so everything up to and including the first CR LF of
    // the reference is cut off.
    Require(lines == expected.substr(expected.find("\r\n") + 2), "streamed lines differ");
    // The stored list's last row is its totals row; after streaming it must be the only row left.
    Require(TableRows(lists.logbook) == ReferenceRows{TableRows(stored.logbook).back()},
            "the streamed pass kept flight rows");
    Require(TableRows(lists.statistics) == TableRows(stored.statistics) &&
                TableRows(lists.planes) == TableRows(stored.planes) &&
                TableRows(lists.airports) == TableRows(stored.airports),
            "the streamed pass's summary lists differ");
}

// Text that no format claims is refused: it has no zero byte and no control
// byte but tab, CR and LF in its first 4 KiB.
bool RefusedAsText(std::span<const unsigned char> bytes) {
    const MemoryFile file(bytes);
    LogbookFile logbook;
    const Result opened = logbook.Open(file.Path());
    // A file that opens is not refused, and the caller goes on to the full check.
    if (opened)
        return false;
    // The only refusal allowed is kNotALogbook; any other reason means a regular file failed to
    // open.
    Require(opened.GetFailure().reason == kNotALogbook,
            "a regular file was not opened: " + opened.GetFailure().reason);
    // An empty file must be accepted, never refused as text.
    Require(!bytes.empty(), "an empty file was refused");
    // Only the first kFormatHeadBytes bytes are checked: any byte below 0x20 other than tab, CR
    // and LF, or 0x7F, makes a refusal wrong.
    for (std::size_t i = 0; i < bytes.size() && i < kFormatHeadBytes; ++i) {
        const unsigned char byte = bytes[i];
        Require(byte >= 0x20 || byte == '\t' || byte == '\r' || byte == '\n',
                "bytes that are not text were refused as text");
        Require(byte != 0x7F, "bytes that are not text were refused as text");
    }
    return true;
}

RecordedFields RecordedBy(std::span<const unsigned char> bytes) {
    // The bytes are opened a second time only to read Recorded(), which the reference tables need
    // to build the same columns.
    const MemoryFile file(bytes);
    LogbookFile logbook;
    Require(logbook.Open(file.Path()).Ok(), "a logbook opened once did not open again");
    return logbook.Recorded();
}

std::string CheckLogbookBytes(std::span<const unsigned char> bytes) {
    try {
        // Refused text has no lists to check, so it passes with an empty result.
        if (RefusedAsText(bytes))
            return {};
        const std::vector<KeptFlight> flights = FlightsFromMemory(bytes);
        LogbookLists lists;
        LogbookSummary summary;
        {
            // The memory file is scoped so its descriptor closes right after the load and the
            // streamed pass, which both read from its path.
            const MemoryFile file(bytes);
            const Result loaded = LoadLogbookFile(file.Path(), lists, summary);
            Require(loaded.Ok(), "a regular file was not opened: " +
                                     (loaded ? std::string() : loaded.GetFailure().reason));
            CheckStreamedPass(file.Path(), lists);
        }
        const quill::testing::ReferenceTables expected =
            quill::testing::ReferenceTablesOf(flights, RecordedBy(bytes));
        RequireTable(lists.logbook, expected.logbook, "logbook");
        RequireTable(lists.statistics, expected.statistics, "statistics");
        RequireTable(lists.planes, expected.planes, "planes");
        RequireTable(lists.airports, expected.airports, "airports");

        // Each list with each separator: eight export checks in all.
        for (ListKind kind :
             {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports})
            for (char separator : {',', ';'})
                CheckExport(lists, kind, separator);
        CheckFileExport(lists);
        CheckLayout(lists);

        SortState state;
        // Kept so the statistics list's size can be compared after the sort attempt.
        const std::size_t statisticsRows = lists.statistics.RowCount();
        // On the logbook and statistics lists a header click must ask for no sort at all.
        Require(!HeaderClick(state, ListKind::Logbook, 0) &&
                    !HeaderClick(state, ListKind::Statistics, 0),
                "a click on the logbook or statistics list asked for a sort");
        for (ListKind kind : {ListKind::Logbook, ListKind::Statistics}) {
            // SortListRows must leave these lists as they are, so the row order it returns must
            // still be ascending.
            const std::vector<std::size_t> order = SortListRows(lists.List(kind), kind, 0, true);
            Require(std::is_sorted(order.begin(), order.end()),
                    "the logbook or statistics list was sorted");
        }
        // After the attempts the totals row must still be last and the statistics list unchanged
        // in size.
        Require(lists.logbook.GetItemText(lists.logbook.RowCount() - 1, 0) == "TOTALS" &&
                    lists.statistics.RowCount() == statisticsRows,
                "an unsortable list changed");
        // Sorting runs last because it reorders the lists in place, and every earlier check
        // compares against the loaded order.
        CheckSorting(lists, ListKind::Planes);
        CheckSorting(lists, ListKind::Airports);
    } catch (const Broken& broken) {
        return broken.what;
    }
    return {};
}

} // namespace quill::hostile
