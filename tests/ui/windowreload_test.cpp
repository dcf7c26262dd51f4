// The window follows its logbook: a file rewritten or replaced while the
// window is open is read again once it has been quiet.
#include "core/rowsort.h"
#include "formats/loadingpass.h"
#include "window/headerclicks.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::testing;

namespace {

LogbookWriter Generated(std::size_t flights, std::uint32_t seed) {
    LogbookWriter writer;
    GenerateLogbook(writer, {.flights = flights, .seed = seed, .otherRecords = true});
    return writer;
}

// Replaces the file by a rename, as the simulator saves it.
void ReplaceByRename(const std::filesystem::path& path, const LogbookWriter& writer) {
    const auto next = path.parent_path() / "logbook.new";
    writer.Save(next);
    std::filesystem::rename(next, path);
}

// Waits long enough for the quiet period and a reload after it.
bool WaitForRows(const QTableView& view, int rows) {
    return QTest::qWaitFor([&] { return view.model()->rowCount() == rows; }, 5000);
}

} // namespace

TEST(WindowReload, AReplacedLogbookIsReadAgainKeepingSortAndScroll) {
    WindowSources sources;
    const auto path = sources.PutLogbook(Generated(200, 1));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    QTableView& logbook = *window.ListView(ListKind::Logbook);
    QTableView& planes = *window.ListView(ListKind::Planes);

    ClickHeaderSection(planes, 1);
    ClickHeaderSection(planes, 1); // by hours, descending
    logbook.verticalScrollBar()->setValue(60);
    const auto sortBefore = ProgramSortState().planes;

    const LogbookWriter grown = Generated(230, 1);
    ReplaceByRename(path, grown);
    ASSERT_TRUE(WaitForRows(logbook, 231));

    LogbookLists expected;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, expected, summary));
    SortListRows(expected.planes, ListKind::Planes, 1, false);
    for (const ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const TextTable& table = expected.List(kind);
        const QTableView& view = *window.ListView(kind);
        ASSERT_EQ(static_cast<std::size_t>(view.model()->rowCount()), table.RowCount());
        for (std::size_t row = 0; row < table.RowCount(); ++row)
            ASSERT_EQ(Shown(view, static_cast<int>(row), 0), Decoded(table, row, 0)) << row;
    }
    EXPECT_EQ(ProgramSortState().planes.lastColumn, sortBefore.lastColumn);
    EXPECT_EQ(ProgramSortState().planes.ascending, sortBefore.ascending);
    EXPECT_EQ(logbook.verticalScrollBar()->value(), 60);

    // Rewritten in place a second time, the file is followed still.
    grown.Save(path);
    Generated(240, 1).Save(path);
    EXPECT_TRUE(WaitForRows(logbook, 241));
    EXPECT_EQ(ReadFile(path).size(), Generated(240, 1).Bytes().size()); // nothing written to it
}

TEST(WindowReload, WaitsForOpenDialogsAndKeepsWhatIsShownWhileTheFileIsCut) {
    WindowSources sources;
    const auto path = sources.PutLogbook(Generated(20, 2));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    QTableView& logbook = *window.ListView(ListKind::Logbook);

    // Cut inside a record, as while the simulator writes: nothing changes.
    const std::string next = Generated(30, 2).Bytes();
    WriteFile(path, next.substr(0, next.size() - 7));
    QTest::qWait(1600);
    EXPECT_EQ(logbook.model()->rowCount(), 21);

    // Whole again while a dialog is open: read once the dialog has closed.
    QDialog dialog(&window);
    int rowsWhileOpen = -1;
    QTimer::singleShot(0, [&] { WriteFile(path, next); });
    QTimer::singleShot(1800, [&] {
        rowsWhileOpen = logbook.model()->rowCount();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(rowsWhileOpen, 21);
    EXPECT_TRUE(WaitForRows(logbook, 31));

    // F5 reads it on demand.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WriteFile(path, Generated(35, 2).Bytes());
    QTest::keyClick(&logbook, Qt::Key_F5);
    EXPECT_EQ(logbook.model()->rowCount(), 36);
}

TEST(WindowReload, F5ReadsTheFileAsItIsNowAndKeepsTheSelectedRows) {
    WindowSources sources;
    const auto path = sources.PutLogbook(Generated(30, 4));
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView& logbook = *window.ListView(ListKind::Logbook);
    QTableView& planes = *window.ListView(ListKind::Planes);
    ClickHeaderSection(planes, 0); // by name
    ASSERT_GE(planes.model()->rowCount(), 3);
    logbook.selectRow(4);
    planes.selectRow(2);
    const QString plane = Shown(planes, 2, 0);

    // Cut inside a record, for good: F5 reads what a restart would read.
    const std::string bytes = Generated(33, 4).Bytes();
    WriteFile(path, bytes.substr(0, bytes.size() - 3));
    LogbookLists expected;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, expected, summary));
    QTest::keyClick(&logbook, Qt::Key_F5);
    EXPECT_EQ(static_cast<std::size_t>(logbook.model()->rowCount()), expected.logbook.RowCount());
    EXPECT_EQ(logbook.model()->rowCount(), 33); // 32 whole flights and the totals row
    // The flight at the same index, the plane of the same name.
    const auto selected = [](const QTableView& view) {
        std::vector<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
            rows.push_back(index.row());
        return rows;
    };
    EXPECT_EQ(selected(logbook), std::vector<int>{4});
    ASSERT_EQ(selected(planes).size(), 1u);
    EXPECT_EQ(Shown(planes, selected(planes)[0], 0), plane);

    // Gone: empty lists and why, as at start.
    std::filesystem::remove(path);
    QTest::keyClick(&logbook, Qt::Key_F5);
    EXPECT_EQ(logbook.model()->rowCount(), 0);
    EXPECT_EQ(planes.model()->rowCount(), 0);
    EXPECT_EQ(EmptyLogbookNotice(window.Shown()),
              "Cannot read " + path.string() + ": No such file or directory.");
    EXPECT_FALSE(window.Shown().read);
}

TEST(WindowReload, ALogbookNamedWithoutAFolderIsFollowedToo) {
    // A relative path in the settings, the current folder being the
    // logbook's: the window watches that folder.
    WindowSources sources;
    const auto path = sources.PutLogbook(Generated(50, 2));
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(path.parent_path());
    sources.settings->WriteProfileString(kMainSection, kLogbookKey, "logbook.bin");
    {
        CQuillmereDlg window(sources.Sources());
        ShowAndWait(window);
        QTableView& logbook = *window.ListView(ListKind::Logbook);
        ASSERT_EQ(logbook.model()->rowCount(), 51);
        // Removed, then written anew a while later: only the folder tells.
        std::filesystem::remove(path);
        QTest::qWait(300);
        Generated(70, 2).Save(path);
        EXPECT_TRUE(WaitForRows(logbook, 71));
    }
    std::filesystem::current_path(before);
}
