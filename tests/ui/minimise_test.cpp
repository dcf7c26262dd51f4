// Minimised and restored under a real window manager (run by wm_test.sh under
// Xvfb and openbox), the window shows what it showed: the logbook list's
// rows in view, its selection and its pixels on the screen.
#include "windowfixture.h"

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::testing;

namespace {

// The list as the screen shows it, not as it would paint itself now.
QImage OnScreen(const QTableView& view) {
    const QPoint corner = view.mapToGlobal(QPoint(0, 0));
    return view.screen()
        ->grabWindow(0, corner.x(), corner.y(), view.width(), view.height())
        .toImage();
}

} // namespace

TEST(Minimise, RestoringShowsTheRowsTheSelectionAndThePixelsOfBefore) {
    WindowSources sources;
    LogbookWriter writer;
    for (int flight = 0; flight < 200; ++flight) {
        FlightToWrite row;
        row.day = static_cast<std::uint8_t>(1 + flight % 28);
        row.totalHours = 0.5f + static_cast<float>(flight % 7);
        writer.Flight(row);
    }
    sources.PutLogbook(writer);
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    QTest::qWait(300);

    QTableView& logbook = *window.ListView(ListKind::Logbook);
    logbook.setFocus();
    logbook.selectRow(120);
    logbook.scrollTo(logbook.model()->index(180, 0));
    logbook.scrollTo(logbook.model()->index(120, 0));
    QTest::qWait(300);
    const int top = logbook.verticalScrollBar()->value();
    const QRect geometry = logbook.geometry();
    const QImage before = OnScreen(logbook);
    ASSERT_GT(top, 0);

    window.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }, 3000))
        << "the window manager did not minimise the window";
    QTest::qWait(500);
    window.showNormal();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(500);

    EXPECT_EQ(logbook.geometry(), geometry);
    EXPECT_EQ(logbook.verticalScrollBar()->value(), top);
    const QModelIndexList selected = logbook.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 120);
    EXPECT_TRUE(OnScreen(logbook) == before) << "the list is drawn otherwise than before";
}
