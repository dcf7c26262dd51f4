/*
 * Helpers for window tests. WindowSources builds a temporary area holding a documents folder, a
 * settings file and a scripted open-file answer, and hands them to a window through Sources(). The
 * other functions show and resize windows, click header sections, and read cells as the view or
 * table presents them. Sources() returns a callback that captures this, so a WindowSources must
 * outlive any window built from it.
 */
#include "windowfixture.h"

#include "core/windows1252.h"
#include "window/headerclicks.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace quill::testing {

// settings may use m_dir here because m_dir is declared first, and members are initialized in
// declaration order.
WindowSources::WindowSources()
    : settings(std::make_shared<QtSettingsStore>(m_dir / "settings.ini")) {
    std::filesystem::create_directories(Documents());
    // The header clicks are remembered for the program's whole run: each
    // test's window starts as in a program just started, whichever test
    // sorted a list before it in the same process.
    ProgramSortState() = {};
}

// Writes to Documents/Flight Simulator X Files/logbook.bin and returns that path.
std::filesystem::path WindowSources::PutLogbook(const LogbookWriter& writer) {
    const auto folder = Documents() / "Flight Simulator X Files";
    std::filesystem::create_directories(folder);
    writer.Save(folder / "logbook.bin");
    return folder / "logbook.bin";
}

// The callback records each starting folder and whether an override cursor was active. It returns
// askAnswer as it is at call time, so a test can change the answer between asks.
CQuillmereDlg::LogbookSources WindowSources::Sources() {
    LocationEnvironment environment;
    environment.documents = Documents();
    environment.home = m_dir.Path();
    environment.xplaneInstallLists = XPlaneLists();
    return {settings, environment, [this](const std::filesystem::path& start) {
                askedFrom.push_back(start);
                waitCursorWhileAsked.push_back(QApplication::overrideCursor() != nullptr);
                return askAnswer;
            }};
}

void ShowAndWait(QWidget& window) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

void ResizeClient(QWidget& window, int width, int height) {
    window.resize(width, height);
    // Polls up to 100 times at 10 ms for the resize to land. It then processes pending events so
    // layout has reacted before the size is asserted.
    for (int i = 0; i < 100 && window.size() != QSize(width, height); ++i)
        QTest::qWait(10);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(width, height));
}

void ClickHeaderSection(QTableView& view, int section) {
    QHeaderView* header = view.horizontalHeader();
    // The section's centre in header viewport coordinates. For example, a section starting at 100
    // with width 80 gives x = 140; sectionViewportPosition already accounts for scrolling.
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

QString Shown(const QTableView& view, int row, int column) {
    // Read through the view's own model, so rows come in displayed order, sorted if a header was
    // clicked.
    return view.model()->index(row, column).data(Qt::DisplayRole).toString();
}

QString Decoded(const TextTable& table, std::size_t row, std::size_t column) {
    std::string utf8;
    // Tables not in UTF-8 hold Windows-1252 bytes, which are converted to UTF-8 before building
    // the QString.
    if (table.Encoding() == TextEncoding::Utf8)
        utf8 = table.GetItemText(row, column);
    else
        AppendWindows1252AsUtf8(utf8, table.GetItemText(row, column));
    return QString::fromStdString(utf8);
}

std::vector<QString> ShownRows(const QTableView& view) {
    std::vector<QString> rows;
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        QString text;
        for (int column = 0; column < view.model()->columnCount(); ++column)
            text += (column ? "|" : "") + Shown(view, row, column);
        rows.push_back(text);
    }
    return rows;
}

std::vector<QString> ShownColumn0(const QTableView& view) {
    std::vector<QString> cells;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        cells.push_back(Shown(view, row, 0));
    return cells;
}

QLineEdit* FileNameBox(QFileDialog& dialog) {
    auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
    // Null is returned after a non-fatal failure, so callers must check it before use.
    if (!box)
        ADD_FAILURE() << "no file name box";
    return box;
}

} // namespace quill::testing
