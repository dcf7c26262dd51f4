/*
 * Tests that ShownLogbook shows a logbook file as a fresh load would, and that KeptRows carries a
 * selection over to newly read lists. Flights writes the test logbooks. Rows and Column0 flatten a
 * TextTable into strings so lists compare as vectors. RecordingView logs every callback with the
 * logbook's row count at that moment, so the tests can check the order of watch, replacing and
 * replaced. Its shown pointer must be set before the first Open or ReadAgain, because the
 * callbacks dereference it. ExpectListsOf loads the same file itself and compares all four lists
 * with what ShownLogbook holds.
 */
#include "formats/loadingpass.h"
#include "testfiles.h"
#include "window/keptrows.h"
#include "window/shownlogbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::LogbookWriter;

namespace {

// One flight to write; departure and arrival have defaults so most cases give only a title and
// hours.
struct Flight {
    const char* title;
    float hours;
    const char* departure = "KSEA";
    const char* arrival = "KPDX";
};

// Writes the flights in the order given into one writer; callers either save it to a file or take
// its Bytes.
LogbookWriter Flights(std::initializer_list<Flight> flights) {
    LogbookWriter writer;
    for (const Flight& f : flights) {
        FlightToWrite flight;
        flight.title = f.title;
        flight.totalHours = f.hours;
        flight.departure = f.departure;
        flight.arrival = f.arrival;
        writer.Flight(flight);
    }
    return writer;
}

// Every row of a list, cells joined by "|".
std::vector<std::string> Rows(const TextTable& table) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        std::string text;
        for (std::size_t column = 0; column < table.ColumnCount(); ++column)
            text += std::string(column ? "|" : "") + std::string(table.GetItemText(row, column));
        rows.push_back(text);
    }
    return rows;
}

// The first cell of each row, used to check plane order and to find the TOTALS row.
std::vector<std::string> Column0(const TextTable& table) {
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < table.RowCount(); ++row)
        cells.emplace_back(table.GetItemText(row, 0));
    return cells;
}

// What a window would see: each call, in order, with the rows it would show.
class RecordingView : public ShownLogbook::View {
public:
    // Dereferenced by both list callbacks, so it must point at the ShownLogbook before it first
    // replaces its lists.
    const ShownLogbook* shown = nullptr;
    std::vector<std::string> calls;

    // Counts the rows still shown before the swap: 0 on the first Open, because nothing has been
    // read yet.
    void ListsReplacing(ShownLogbook::Replacement r) override {
        calls.push_back(std::string("replacing ") + Name(r) + " " +
                        std::to_string(shown->Lists().logbook.RowCount()));
    }
    void ListsReplaced(ShownLogbook::Replacement r) override {
        calls.push_back(std::string("replaced ") + Name(r) + " " +
                        std::to_string(shown->Lists().logbook.RowCount()));
    }
    // Only the file name is kept, so the expected calls do not depend on the temporary folder.
    void WatchLogbook(const std::filesystem::path& path) override {
        calls.push_back("watch " + path.filename().string());
    }

private:
    static const char* Name(ShownLogbook::Replacement r) {
        return r == ShownLogbook::Replacement::Again ? "again" : "another";
    }
};

// The lists a fresh start of the program would show of this file.
void ExpectListsOf(const ShownLogbook& shown, const std::filesystem::path& path,
                   const SortState& sort) {
    LogbookLists expected;
    LogbookSummary summary;
    // The read flag comes from the same load, so a failed read is expected to show whatever lists
    // a failed load leaves.
    const bool read = LoadLogbookFile(path, expected, summary).Ok();
    // Applies the caller's sort so the expected rows are in the order ShownLogbook shows them.
    SortAsLastSorted(expected, sort);
    EXPECT_EQ(shown.Shown().read, read);
    EXPECT_EQ(shown.Shown().path, path);
    for (const ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        SCOPED_TRACE(ExportName(kind));
        EXPECT_EQ(Rows(shown.Lists().List(kind)), Rows(expected.List(kind)));
    }
}

} // namespace

TEST(ShownLogbook, AnotherLogbookReplacesEveryListSortedAsLastSorted) {
    TempDir dir;
    const auto first = dir.Save(Flights({{"Cub", 1.0f}, {"Beaver", 3.0f}}), "first.bin");
    const auto second = dir.Save(
        Flights({{"Mooney", 2.0f, "EGLL"}, {"Albatros", 5.0f, "LFPG"}, {"Zlin", 1.5f, "EGLL"}}),
        "second.bin");
    SortState sort;
    // Two clicks on the same column; the order checked below (5, 2, then 1.5 hours) shows that the
    // second click makes it descending.
    HeaderClick(sort, ListKind::Planes, 1);
    HeaderClick(sort, ListKind::Planes, 1); // by hours, descending
    // Kept so the test can show that opening files leaves the sort state as it was.
    const SortState before = sort;
    RecordingView view;
    ShownLogbook shown(view, sort);
    view.shown = &shown;

    // Each Open gives three calls: watch, replacing with the old row count, and replaced with the
    // new one (0, then 3 for two flights and totals, then 4).
    shown.Open(first);
    shown.Open(second);
    ExpectListsOf(shown, second, sort);
    EXPECT_EQ(Column0(shown.Lists().planes),
              (std::vector<std::string>{"Albatros", "Mooney", "Zlin"}));
    EXPECT_EQ(Column0(shown.Lists().logbook).back(), "TOTALS");
    EXPECT_EQ(shown.Lists().logbook.RowCount(), 4u); // three flights, one totals row
    EXPECT_EQ(sort.planes.lastColumn, before.planes.lastColumn);
    EXPECT_EQ(sort.planes.ascending, before.planes.ascending);
    // Watched before it is read, so a change during the read is not missed.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"watch first.bin", "replacing another 0",
                                                    "replaced another 3", "watch second.bin",
                                                    "replacing another 3", "replaced another 4"}));
    // Just after a read, the file counts as unchanged.
    EXPECT_FALSE(shown.ChangedSinceRead());
}

TEST(ShownLogbook, ReadAgainReadsTheFileAsARestartWould) {
    TempDir dir;
    const LogbookWriter three = Flights({{"Cub", 1.0f}, {"Beaver", 3.0f}, {"Goose", 2.0f}});
    const auto path = dir.Save(three);
    SortState sort;
    RecordingView view;
    ShownLogbook shown(view, sort);
    view.shown = &shown;
    // With no file shown, ReadAgain makes no call at all.
    shown.ReadAgain(); // nothing shown yet: nothing to read
    EXPECT_TRUE(view.calls.empty());
    shown.Open(path);

    struct Case {
        const char* name;
        std::string bytes; // empty: the file is removed
        bool read;
        std::size_t logbookRows;
    };
    const std::string bytes = three.Bytes();
    // The cases run in order on one file, each starting from what the one before left. A cut last
    // record still reads, giving two flights plus totals (3 rows); a removed file reads as failed
    // with 0 rows.
    const Case cases[] = {
        {"grown",
         Flights({{"Cub", 1.0f}, {"Beaver", 3.0f}, {"Goose", 2.0f}, {"Cub", 1.0f}}).Bytes(), true,
         5},
        {"cut inside its last record", bytes.substr(0, bytes.size() - 5), true, 3},
        {"gone", "", false, 0},
        {"back whole", bytes, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty())
            std::filesystem::remove(path);
        else
            WriteFile(path, c.bytes);
        // A removed file does not count as changed, while every rewrite does.
        EXPECT_EQ(shown.ChangedSinceRead(), !c.bytes.empty());
        view.calls.clear();
        shown.ReadAgain();
        ExpectListsOf(shown, path, sort);
        EXPECT_EQ(shown.Lists().logbook.RowCount(), c.logbookRows);
        EXPECT_EQ(shown.Shown().read, c.read);
        // The empty-logbook notice is empty exactly when the read succeeded.
        EXPECT_EQ(EmptyLogbookNotice(shown.Shown()).empty(), c.read);
        ASSERT_EQ(view.calls.size(), 2u); // the watch goes on: same file
        // A reread of the same file is the Again kind, and the count of two shows that no new
        // watch is set.
        EXPECT_EQ(view.calls[0].rfind("replacing again", 0), 0u);
    }
    std::filesystem::remove(path);
    shown.ReadAgain();
    // The notice for a missing file starts with "Cannot read ", the path and a colon.
    EXPECT_EQ(EmptyLogbookNotice(shown.Shown()).rfind("Cannot read " + path.string() + ": ", 0),
              0u);
}

TEST(ShownLogbook, TheAutomaticReloadWaitsForAWholeFileOrOneThatStaysCut) {
    using namespace std::chrono_literals;
    TempDir dir;
    const std::string two = Flights({{"Cub", 1.0f}, {"Beaver", 3.0f}}).Bytes();
    const std::string three = Flights({{"Cub", 1.0f}, {"Beaver", 3.0f}, {"Goose", 2.0f}}).Bytes();
    const auto path = dir / "logbook.bin";
    WriteFile(path, two);
    RecordingView view;
    ShownLogbook shown(view);
    view.shown = &shown;
    // ReadAgainWhenSettled returns how long to wait before asking again, or nullopt when nothing
    // is pending; with no file shown there is nothing to wait for.
    EXPECT_EQ(shown.ReadAgainWhenSettled({}), std::nullopt); // none shown
    shown.Open(path);
    // An arbitrary steady-clock time; only the differences from it matter.
    const auto start = std::chrono::steady_clock::time_point{} + 1h;

    // Unchanged: nothing to read.
    EXPECT_EQ(shown.ReadAgainWhenSettled(start), std::nullopt);
    EXPECT_EQ(shown.Lists().logbook.RowCount(), 3u);

    // Cut while the simulator writes: looked at again until it has stayed
    // unchanged for the settle time, then read as it is.
    WriteFile(path, three.substr(0, three.size() - 4));
    EXPECT_EQ(shown.ReadAgainWhenSettled(start), ShownLogbook::kSettleTime);
    // Two seconds into the wait, 3s remain; together with 500ms left at 4.5s after the restart
    // below, this implies a settle time of five seconds.
    EXPECT_EQ(shown.ReadAgainWhenSettled(start + 2s), 3s);
    EXPECT_EQ(shown.Lists().logbook.RowCount(), 3u);
    // Written on, still cut: the wait starts again.
    WriteFile(path, three.substr(0, three.size() - 2));
    EXPECT_EQ(shown.ReadAgainWhenSettled(start + 4s), ShownLogbook::kSettleTime);
    EXPECT_EQ(shown.ReadAgainWhenSettled(start + 8500ms), 500ms);
    EXPECT_EQ(shown.Lists().logbook.RowCount(), 3u);
    // Five seconds after the last change the cut file is read as it is; only its whole records
    // count.
    EXPECT_EQ(shown.ReadAgainWhenSettled(start + 9s), std::nullopt);
    EXPECT_EQ(shown.Lists().logbook.RowCount(), 3u); // two whole flights, the totals row
    EXPECT_FALSE(shown.ChangedSinceRead());

    // Whole: read at once.
    WriteFile(path, three);
    // A file that is whole again is read at once, with no wait.
    EXPECT_EQ(shown.ReadAgainWhenSettled(start + 10s), std::nullopt);
    EXPECT_EQ(shown.Lists().logbook.RowCount(), 4u);

    // Gone for a moment (replaced by a rename): nothing is read meanwhile.
    std::filesystem::remove(path);
    // A missing file is not read; the lists and the read flag stay as they were.
    EXPECT_EQ(shown.ReadAgainWhenSettled(start + 11s), std::nullopt);
    EXPECT_EQ(shown.Lists().logbook.RowCount(), 4u);
    EXPECT_TRUE(shown.Shown().read);
}

// Logbook and statistics rows are kept by index, and indices past the end are dropped. Plane and
// airport rows are kept by first-cell name and move to where that name now is; names no longer
// present are dropped.
TEST(KeptRows, FlightsKeepTheirIndexPlanesAndAirportsTheirName) {
    TempDir dir;
    const auto before = dir.Save(
        Flights({{"Cub", 1.0f, "KSEA"}, {"Beaver", 3.0f, "KPDX"}, {"Goose", 2.0f, "KBFI"}}),
        "before.bin");
    const auto after = dir.Save(Flights({{"Albatros", 1.0f, "KBFI", "EGLL"},
                                         {"Goose", 2.0f, "EGLL", "EGLL"},
                                         {"Beaver", 3.0f, "KSEA", "EGLL"}}),
                                "after.bin");
    LogbookLists old, fresh;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(before, old, summary));
    ASSERT_TRUE(LoadLogbookFile(after, fresh, summary));
    // Finds a row by its first cell; a missing name is reported as a failure and row 0 is returned
    // so the case can still run.
    const auto Row = [](const TextTable& table, const char* name) {
        for (std::size_t row = 0; row < table.RowCount(); ++row)
            if (table.GetItemText(row, 0) == name)
                return row;
        ADD_FAILURE() << name;
        return std::size_t{0};
    };

    struct Case {
        ListKind kind;
        std::vector<std::size_t> selected;
        std::vector<std::size_t> expected;
    };
    // Expected rows are in ascending order, hence the min and max of the two plane rows. KPDX is
    // in none of the new flights, so it is dropped.
    const Case cases[] = {
        // The same index, whatever flight is there now; one past the end is gone.
        {ListKind::Logbook, {0, 2, 7}, {0, 2}},
        {ListKind::Statistics, {1}, {1}},
        // By name: Cub is gone, Beaver and Goose move to where they are now.
        {ListKind::Planes,
         {Row(old.planes, "Cub"), Row(old.planes, "Beaver"), Row(old.planes, "Goose")},
         {std::min(Row(fresh.planes, "Beaver"), Row(fresh.planes, "Goose")),
          std::max(Row(fresh.planes, "Beaver"), Row(fresh.planes, "Goose"))}},
        {ListKind::Airports, {Row(old.airports, "KPDX")}, {}},
        {ListKind::Airports, {Row(old.airports, "KSEA")}, {Row(fresh.airports, "KSEA")}},
        {ListKind::Planes, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ExportName(c.kind));
        // Built from the old list and selection, then mapped onto the freshly read list.
        const KeptRows kept(c.kind, old.List(c.kind), c.selected);
        EXPECT_EQ(kept.RowsIn(fresh.List(c.kind)), c.expected);
    }
}
