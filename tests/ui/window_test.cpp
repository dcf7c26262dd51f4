// The main window on the offscreen platform: start-up on a logbook in a
// temporary documents folder, the layout of the four lists, Enter and Esc.
#include "formats/loadingpass.h"
#include "ui/fontunits.h"
#include "ui/listview.h"
#include "ui/texttablemodel.h"
#include "window/windowlayout.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quill;
using namespace quill::testing;

namespace {

constexpr ListKind kAllLists[] = {ListKind::Logbook, ListKind::Statistics, ListKind::Planes,
                                  ListKind::Airports};

LogbookWriter FixtureLogbook() {
    LogbookWriter writer;
    GenerateLogbook(writer, {.flights = 40, .seed = 11, .otherRecords = true});
    FlightToWrite accented;
    accented.title = "Caf\xe9 Cub \x80";
    accented.registration = "F-\xc9T\xc9";
    accented.comment = "Cr\xeape \x93stop\x94";
    writer.Flight(accented);
    return writer;
}

void ExpectViewShowsTable(const QTableView& view, const TextTable& table, const char* name) {
    SCOPED_TRACE(name);
    const QAbstractItemModel& model = *view.model();
    ASSERT_EQ(static_cast<std::size_t>(model.rowCount()), table.RowCount());
    ASSERT_EQ(static_cast<std::size_t>(model.columnCount()), table.ColumnCount());
    for (std::size_t c = 0; c < table.ColumnCount(); ++c)
        EXPECT_EQ(model.headerData(static_cast<int>(c), Qt::Horizontal).toString(),
                  QString::fromStdString(table.Column(c).title));
    for (std::size_t r = 0; r < table.RowCount(); ++r)
        for (std::size_t c = 0; c < table.ColumnCount(); ++c)
            ASSERT_EQ(Shown(view, static_cast<int>(r), static_cast<int>(c)), Decoded(table, r, c))
                << "row " << r << " column " << c;
}

// Pixels of the list's rows area that differ from its background.
int InkPixels(const QTableView& view) {
    const QImage image = view.viewport()->grab().toImage();
    const QRgb background = view.palette().color(QPalette::Base).rgb();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background;
    return ink;
}

std::vector<int> SectionSizes(const QTableView& view) {
    std::vector<int> sizes;
    for (int i = 0; i < view.horizontalHeader()->count(); ++i)
        sizes.push_back(view.horizontalHeader()->sectionSize(i));
    return sizes;
}

} // namespace

TEST(MainWindow, StartUpFillsTheFourListsAsTheLoadingPassDoes) {
    WindowSources sources;
    const auto path = sources.PutLogbook(FixtureLogbook());
    LogbookLists expected;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, expected, summary));
    ASSERT_GT(expected.planes.RowCount(), 3u);

    CQuillmereDlg window(sources.Sources());
    EXPECT_EQ(window.ListView(ListKind::Logbook), nullptr);
    ShowAndWait(window);

    EXPECT_TRUE(sources.askedFrom.empty());
    EXPECT_EQ(sources.settings->GetProfileString("MAIN", "LOGBOOK"), path.string());
    ExpectViewShowsTable(*window.ListView(ListKind::Logbook), expected.logbook, "logbook");
    ExpectViewShowsTable(*window.ListView(ListKind::Statistics), expected.statistics, "stats");
    ExpectViewShowsTable(*window.ListView(ListKind::Planes), expected.planes, "planes");
    ExpectViewShowsTable(*window.ListView(ListKind::Airports), expected.airports, "airports");

    // The accented flight, decoded for the eye, is the last before the totals.
    const QTableView& logbook = *window.ListView(ListKind::Logbook);
    const int accented = logbook.model()->rowCount() - 2;
    EXPECT_EQ(Shown(logbook, accented, 2), QString::fromUtf8("Café Cub €"));
    EXPECT_EQ(Shown(logbook, accented, 3), QString::fromUtf8("F-ÉTÉ"));
    EXPECT_EQ(Shown(logbook, accented, 14), QString::fromUtf8("Crêpe “stop”"));
    EXPECT_EQ(Shown(logbook, accented + 1, 0), "TOTALS");
    EXPECT_EQ(window.Lists().logbook.GetItemText(accented, 2), "Caf\xe9 Cub \x80");

    // The columns' widths, widened in proportion for a font wider than the
    // one they were made for, so that a whole date fits its column.
    const auto scaled = [&](std::vector<int> widths) {
        for (int& width : widths)
            width = ColumnWidthForFont(width, DialogBaseUnitsOf(logbook.font()));
        return widths;
    };
    EXPECT_EQ(SectionSizes(logbook),
              scaled({70, 50, 120, 70, 50, 50, 50, 50, 50, 50, 40, 60, 150, 50, 150}));
    EXPECT_EQ(SectionSizes(*window.ListView(ListKind::Statistics)), scaled({85, 115}));
    EXPECT_EQ(SectionSizes(*window.ListView(ListKind::Planes)), scaled({130, 50}));
    EXPECT_EQ(SectionSizes(*window.ListView(ListKind::Airports)), scaled({60, 60, 60}));
    EXPECT_GE(ColumnWidthForFont(70, DialogBaseUnitsOf(logbook.font())), 70);
    EXPECT_LT(QFontMetrics(logbook.font()).horizontalAdvance("30/12/2026") + 8,
              logbook.horizontalHeader()->sectionSize(0));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MainWindow, ListsAreReadOnlyReportsSelectingWholeRows) {
    WindowSources sources;
    sources.PutLogbook(FixtureLogbook());
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);

    for (const ListKind kind : kAllLists) {
        SCOPED_TRACE(static_cast<int>(kind));
        QTableView& view = *window.ListView(kind);
        EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(view.selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(view.verticalHeader()->isVisible());
        EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        ASSERT_GT(view.model()->rowCount(), 1);

        // A click on a cell selects its whole row; Ctrl adds another row.
        const QRect first = view.visualRect(view.model()->index(0, 1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), view.model()->columnCount());
        const QRect second = view.visualRect(view.model()->index(1, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
        EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);

        // Typing or double-clicking never opens an editor.
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QTest::keyClick(&view, Qt::Key_F2);
        EXPECT_EQ(view.viewport()->findChild<QLineEdit*>(), nullptr);
    }
    const std::string date(window.Lists().logbook.GetItemText(0, 0));
    EXPECT_EQ(Shown(*window.ListView(ListKind::Logbook), 0, 0).toStdString(), date);
}

TEST(MainWindow, HomeAndEndGoToTheFirstAndLastRowOfEveryListWithoutScrollingSideways) {
    WindowSources sources;
    sources.PutLogbook(FixtureLogbook());
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);
    ResizeClient(window, 700, 400); // the logbook list scrolls both ways

    for (const ListKind kind : kAllLists) {
        SCOPED_TRACE(static_cast<int>(kind));
        QTableView& view = *window.ListView(kind);
        const int last = view.model()->rowCount() - 1;
        ASSERT_GT(last, 1);
        view.setFocus();
        view.setCurrentIndex(view.model()->index(1, 0));
        QScrollBar& sideways = *view.horizontalScrollBar();
        sideways.setValue(sideways.maximum() / 2);
        const int left = sideways.value();

        QTest::keyClick(&view, Qt::Key_End);
        EXPECT_EQ(view.currentIndex().row(), last);
        ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(view.selectionModel()->selectedRows()[0].row(), last);
        EXPECT_EQ(sideways.value(), left);
        EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());

        QTest::keyClick(&view, Qt::Key_Home);
        EXPECT_EQ(view.currentIndex().row(), 0);
        EXPECT_EQ(view.selectionModel()->selectedRows()[0].row(), 0);
        EXPECT_EQ(sideways.value(), left);
        EXPECT_EQ(view.verticalScrollBar()->value(), 0);

        // Shift extends the selection to the end, as on Windows.
        QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
        EXPECT_EQ(view.selectionModel()->selectedRows().size(), last + 1);
    }
    EXPECT_GT(window.ListView(ListKind::Logbook)->horizontalScrollBar()->value(), 0);
}

TEST(MainWindow, WithoutALogbookTheListsKeepTheirColumnsAndNothingIsRemembered) {
    WindowSources sources; // nothing in the documents folder, and the dialog is cancelled
    CQuillmereDlg window(sources.Sources());
    ShowAndWait(window);

    ASSERT_EQ(sources.askedFrom.size(), 1u);
    EXPECT_EQ(sources.askedFrom[0], sources.Documents());
    // A file dialog under an hourglass looks hung: the wait cursor steps aside.
    EXPECT_FALSE(sources.waitCursorWhileAsked[0]);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(sources.settings->GetProfileString("MAIN", "LOGBOOK", "unset"), "unset");
    for (const ListKind kind : kAllLists) {
        EXPECT_EQ(window.ListView(kind)->model()->rowCount(), 0);
        EXPECT_GT(window.ListView(kind)->model()->columnCount(), 1);
    }
    // The empty logbook list says why, drawn over the list and never a row.
    const auto& logbook = static_cast<const TableListView&>(*window.ListView(ListKind::Logbook));
    EXPECT_EQ(logbook.Notice(), "No logbook found. Press Ctrl+O or right-click to open one.");
    EXPECT_GT(InkPixels(logbook), 50);
}

TEST(MainWindow, TheLogbookPickedInTheOpenFileDialogIsLoadedAndRemembered) {
    WindowSources sources;
    TempDir elsewhere;
    sources.askAnswer = elsewhere.Save(FixtureLogbook(), "picked.bin");
    CQuillmereDlg window(sources.Sources());
    window.OnInitDialog();

    EXPECT_EQ(sources.askedFrom.size(), 1u);
    EXPECT_TRUE(sources.waitCursorWhileAsked.size() == 1 && !sources.waitCursorWhileAsked[0]);
    EXPECT_EQ(sources.settings->GetProfileString("MAIN", "LOGBOOK"), sources.askAnswer->string());
    EXPECT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 42);
    window.OnInitDialog(); // once only: the logbook is read once per run
    EXPECT_EQ(sources.askedFrom.size(), 1u);
    EXPECT_EQ(window.ListView(ListKind::Logbook)->model()->rowCount(), 42);
}

namespace {

// The font of the whole program for as long as it lives.
class ProgramFont {
public:
    explicit ProgramFont(int pointSize) : m_saved(QApplication::font()) {
        QFont font = m_saved;
        if (pointSize > 0)
            font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ProgramFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

void ExpectRightHandListsWhole(CQuillmereDlg& window) {
    const QTableView& statistics = *window.ListView(ListKind::Statistics);
    const QTableView& planes = *window.ListView(ListKind::Planes);
    const QTableView& airports = *window.ListView(ListKind::Airports);
    const QTableView& logbook = *window.ListView(ListKind::Logbook);
    // Every statistic, "Avg Flight Time" included, without scrolling.
    ASSERT_EQ(statistics.model()->rowCount(), 10);
    EXPECT_LE(statistics.visualRect(statistics.model()->index(9, 1)).bottom(),
              statistics.viewport()->height());
    EXPECT_FALSE(statistics.verticalScrollBar()->isVisible());
    // Columns that fit never scroll sideways, even beside a vertical scroll bar.
    EXPECT_TRUE(planes.verticalScrollBar()->isVisible());
    for (const QTableView* view : {&statistics, &planes, &airports}) {
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << view->model()->columnCount();
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    }
    // One column on the right, top to bottom, apart from the logbook list.
    EXPECT_LT(logbook.geometry().right(), statistics.geometry().left());
    EXPECT_LT(statistics.geometry().bottom(), planes.geometry().top());
    EXPECT_LT(planes.geometry().bottom(), airports.geometry().top());
    EXPECT_EQ(planes.geometry().left(), statistics.geometry().left());
    EXPECT_LT(airports.geometry().bottom(), window.height());
    EXPECT_LT(statistics.geometry().right(), window.width());
}

} // namespace

TEST(MainWindow, TheRightHandListsShowTheirContentsWholeAtEveryFont) {
    WindowSources sources;
    LogbookWriter writer;
    GenerateLogbook(writer,
                    {.flights = 60, .seed = 5, .otherRecords = false, .uniqueTitles = true});
    sources.PutLogbook(writer);
    for (const int pointSize : {0, 7, 12, 16, 24}) {
        SCOPED_TRACE(pointSize);
        ProgramFont font(pointSize);
        CQuillmereDlg window(sources.Sources());
        ShowAndWait(window);
        const DialogBaseUnits base = DialogBaseUnitsOf(window.font());
        ResizeClient(window, ScaleHorizontal(1000, base), ScaleVertical(700, base));
        ExpectRightHandListsWhole(window);

        // Minimising and restoring lays the lists out for the restored size.
        const QRect airports = window.ListView(ListKind::Airports)->geometry();
        window.showMinimized();
        QTest::qWait(20);
        window.showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.ListView(ListKind::Airports)->geometry(), airports);
    }
}

namespace {

// A logbook whose totals pass a million hours in every hours column, one
// plane with as many, a plane whose name is long and enough planes for the
// planes list to scroll.
LogbookWriter ThousandsOfHours() {
    LogbookWriter writer;
    for (int i = 0; i < 12; ++i)
        writer.Flight({.title = "Boeing 747-400 Long Haul",
                       .totalHours = 100000.25f,
                       .nightHours = 95000.5f,
                       .instrumentHours = 101000.75f,
                       .flags = 0x40});
    writer.Flight({.title = "Beechcraft Baron 58 Twin Engine Trainer", .totalHours = 1.5f});
    for (int i = 10; i < 30; ++i)
        writer.Flight({.title = "Trainer " + std::to_string(i)});
    return writer;
}

// The widths of the list's own columns in the view's font.
std::vector<int> OwnWidths(const QTableView& view, ListKind kind) {
    std::vector<int> widths;
    for (const ColumnSpec& column : ListColumns(kind))
        widths.push_back(ColumnWidthForFont(column.width, DialogBaseUnitsOf(view.font())));
    return widths;
}

// What the view's delegate needs to show a cell whole.
int NeededWidth(const QTableView& view, int row, int column) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    return view.itemDelegate()->sizeHint(option, view.model()->index(row, column)).width();
}

// Every cell of the column shows whole, so nothing is cut to "...".
void ExpectColumnShowsEveryCellWhole(const QTableView& view, int column) {
    for (int row = 0; row < view.model()->rowCount(); ++row)
        EXPECT_LE(NeededWidth(view, row, column), view.columnWidth(column))
            << "row " << row << ": " << Shown(view, row, column).toStdString();
}

} // namespace

TEST(MainWindow, NumberColumnsWidenForThousandsOfHoursAndThePlanesListStillFits) {
    for (const int pointSize : {0, 14}) {
        SCOPED_TRACE(pointSize);
        ProgramFont font(pointSize);
        WindowSources sources;
        sources.PutLogbook(ThousandsOfHours());
        TempDir other;
        sources.askAnswer = other.Save(LogbookWriter().Flight({.totalHours = 2.5f}), "short.bin");
        CQuillmereDlg window(sources.Sources());
        ShowAndWait(window);
        QTableView& logbook = *window.ListView(ListKind::Logbook);
        QTableView& planes = *window.ListView(ListKind::Planes);
        const std::vector<int> logbookOwn = OwnWidths(logbook, ListKind::Logbook);
        const std::vector<int> planesOwn = OwnWidths(planes, ListKind::Planes);
        const int totals = logbook.model()->rowCount() - 1;
        const int total = static_cast<int>(Index(LogbookColumn::Total));
        ASSERT_EQ(Shown(logbook, totals, total), "1200024.5");
        // At the list's own width it would be cut.
        ASSERT_GT(NeededWidth(logbook, totals, total), logbookOwn[Index(LogbookColumn::Total)]);

        for (const LogbookColumn column :
             {LogbookColumn::Total, LogbookColumn::Day, LogbookColumn::Night, LogbookColumn::Ifr,
              LogbookColumn::Multi}) {
            const int index = static_cast<int>(Index(column));
            SCOPED_TRACE(index);
            EXPECT_GE(logbook.columnWidth(index), logbookOwn[Index(column)]);
            ExpectColumnShowsEveryCellWhole(logbook, index);
        }
        EXPECT_GT(logbook.columnWidth(total), logbookOwn[Index(LogbookColumn::Total)]);
        // Text columns keep their own width.
        for (const LogbookColumn column : {LogbookColumn::Date, LogbookColumn::Plane,
                                           LogbookColumn::Registration, LogbookColumn::Aircraft})
            EXPECT_EQ(logbook.columnWidth(static_cast<int>(Index(column))),
                      logbookOwn[Index(column)]);

        // Hours grew by what Plane gave up: the list still needs no sideways
        // scrolling.
        const std::vector<QString> planeRows = ShownRows(planes);
        ASSERT_NE(
            std::find(planeRows.begin(), planeRows.end(), "Boeing 747-400 Long Haul|1200003.0"),
            planeRows.end());
        EXPECT_GT(planes.columnWidth(1), planesOwn[1]);
        EXPECT_EQ(planes.columnWidth(0) + planes.columnWidth(1), planesOwn[0] + planesOwn[1]);
        ExpectColumnShowsEveryCellWhole(planes, 1);
        ExpectRightHandListsWhole(window);

        // F5 keeps them; another logbook with short numbers gives the width back.
        const std::vector<int> grown = SectionSizes(planes);
        window.ReloadLogbook();
        EXPECT_EQ(SectionSizes(planes), grown);
        window.OpenLogbook();
        ASSERT_EQ(window.Shown().path, *sources.askAnswer);
        EXPECT_EQ(SectionSizes(planes), planesOwn);
        EXPECT_EQ(logbook.columnWidth(total), logbookOwn[Index(LogbookColumn::Total)]);
    }
}

TEST(MainWindow, TheLogbooksLastColumnReachesTheListsRightEdge) {
    WindowSources sources;
    sources.PutLogbook(FixtureLogbook());
    CQuillmereDlg window(sources.Sources());
    window.ArrangeLists(); // before the lists exist: nothing to place, nothing breaks
    ShowAndWait(window);
    QTableView& logbook = *window.ListView(ListKind::Logbook);
    QHeaderView& header = *logbook.horizontalHeader();
    const int last = header.count() - 1;
    const int ownWidth = header.sectionSize(last);

    ResizeClient(window, 3000, 700);
    EXPECT_GT(header.sectionSize(last), ownWidth);
    EXPECT_EQ(header.sectionViewportPosition(last) + header.sectionSize(last),
              logbook.viewport()->width());
    EXPECT_FALSE(logbook.horizontalScrollBar()->isVisible());
    // Widening a column by hand takes the room from the stretched one.
    header.resizeSection(0, header.sectionSize(0) + 40);
    EXPECT_EQ(header.sectionViewportPosition(last) + header.sectionSize(last),
              logbook.viewport()->width());

    // Narrower than the columns: the last keeps its own width and the list scrolls.
    ResizeClient(window, 700, 500);
    EXPECT_EQ(header.sectionSize(last), ownWidth);
    EXPECT_TRUE(logbook.horizontalScrollBar()->isVisible());
}

TEST(MainWindow, FirstSizeIsTheTemplateInDialogUnitsCaptionAndFocus) {
    WindowSources sources;
    sources.PutLogbook(FixtureLogbook());
    CQuillmereDlg window(sources.Sources());

    // Windows' dialog base units: the rounded average width of A-Z and a-z,
    // and the character height; 738 x 405 units of 4 and 8 per base unit.
    const QFontMetrics metrics(window.font());
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = metrics.height();
    EXPECT_EQ(DialogBaseUnitsOf(window.font()).x, baseX);
    const QSize templateSize((738 * baseX * 2 + 4) / 8, (405 * baseY * 2 + 8) / 16);

    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Quillmere 1.00D © 2026 Kelvane"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.minimumSize(), QSize(0, 0));
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The template's size where the screen has room for it, and the whole
    // frame on the screen, centred.
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_EQ(window.size(), templateSize.boundedTo(
                                 screen.size() - (window.frameGeometry().size() - window.size())));
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window.frameGeometry().center().y() - screen.center().y()), 1);
    EXPECT_EQ(QApplication::focusWidget(), window.ListView(ListKind::Logbook));

    // Tab order: logbook, planes, airports, statistics.
    QWidget* order[] = {window.ListView(ListKind::Planes), window.ListView(ListKind::Airports),
                        window.ListView(ListKind::Statistics), window.ListView(ListKind::Logbook)};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST(MainWindow, EnterAndEscCloseTheWindowFromEveryList) {
    WindowSources sources;
    sources.PutLogbook(FixtureLogbook());
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    };
    const Key keys[] = {{Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
                        {Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
                        {Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected}};
    for (const ListKind kind : kAllLists) {
        for (const Key& key : keys) {
            SCOPED_TRACE(static_cast<int>(kind) * 100 + key.key);
            CQuillmereDlg window(sources.Sources());
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QTableView* view = window.ListView(kind);
            view->setFocus();
            view->setCurrentIndex(view->model()->index(0, 0));
            QTest::keyClick(view, key.key, key.modifiers);
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(window.result(), key.result);
        }
    }

    // The modal run ends the same way; should Enter be lost, the run is
    // cancelled after a while instead of hanging the test.
    CQuillmereDlg window(sources.Sources());
    QTimer::singleShot(0, &window, [&window] {
        QTest::keyClick(window.ListView(ListKind::Airports), Qt::Key_Return);
    });
    QTimer::singleShot(5000, &window, &QDialog::reject);
    EXPECT_EQ(window.exec(), QDialog::Accepted);
}

namespace {

int HighlightPixels(const QTableView& view) {
    const QImage image = view.viewport()->grab().toImage();
    const QRgb highlight =
        view.window()->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == highlight;
    return count;
}

constexpr char kNoTip[] = "(no tooltip)";

// The tooltip a list shows over a cell, or kNoTip when it shows none.
QString ToolTipOver(QTableView& view, int row, int column) {
    QToolTip::showText(view.mapToGlobal(QPoint()), kNoTip, &view);
    const QPoint at = view.visualRect(view.model()->index(row, column)).center();
    QHelpEvent event(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    return QToolTip::text();
}

} // namespace

TEST(MainWindow, OnlyTheFocusedListShowsItsSelectionAndCutCellsShowTheirText) {
    WindowSources sources;
    FlightToWrite longOne;
    longOne.title = std::string(80, 'W');
    longOne.comment = "Crosswind landing after a long hold over the lake, " + std::string(60, 'x');
    FlightToWrite shortOne;
    shortOne.title = "Cub";
    sources.PutLogbook(LogbookWriter().Flight(longOne).Flight(shortOne));
    CQuillmereDlg window(sources.Sources());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTableView& logbook = *window.ListView(ListKind::Logbook);
    QTableView& planes = *window.ListView(ListKind::Planes);
    for (QTableView* view : {&logbook, &planes})
        view->selectRow(0);
    planes.setFocus();
    QApplication::processEvents();
    EXPECT_GT(HighlightPixels(planes), 0);
    EXPECT_EQ(HighlightPixels(logbook), 0);
    logbook.setFocus();
    QApplication::processEvents();
    EXPECT_GT(HighlightPixels(logbook), 0);
    EXPECT_EQ(HighlightPixels(planes), 0);
    EXPECT_EQ(planes.selectionModel()->selectedRows().size(), 1); // hidden, not lost

    EXPECT_EQ(ToolTipOver(logbook, 0, 2), QString(80, 'W'));
    EXPECT_EQ(ToolTipOver(logbook, 0, 14), QString::fromStdString(*longOne.comment));
    EXPECT_EQ(ToolTipOver(logbook, 0, 1), kNoTip); // the time fits its column
    EXPECT_EQ(ToolTipOver(logbook, 1, 2), kNoTip);
}

TEST(MainWindow, AirportCodesShowTheAirportsNameAsTheirTooltip) {
    WindowSources sources;
    FlightToWrite known;
    known.title = "Cub";
    known.departure = "ksea";
    known.arrival = "S43";
    known.landings = std::vector<LandingToWrite>{{"LFPG", 1}};
    sources.PutLogbook(LogbookWriter().Flight(known));
    CQuillmereDlg window(sources.Sources());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTableView& logbook = *window.ListView(ListKind::Logbook);
    QTableView& airports = *window.ListView(ListKind::Airports);
    const QString seattle = "Seattle Tacoma International Airport, Seattle, US";
    EXPECT_EQ(ToolTipOver(logbook, 0, 4), seattle); // From, in the logbook's own case
    EXPECT_EQ(ToolTipOver(logbook, 0, 5), kNoTip);  // an unknown code stays bare
    EXPECT_EQ(ToolTipOver(logbook, 0, 0), kNoTip);  // not an airport column
    // The airports list, in code order: LFPG, S43, ksea.
    ASSERT_EQ(airports.model()->rowCount(), 3);
    EXPECT_EQ(ToolTipOver(airports, 0, 0), "Charles de Gaulle International Airport, Paris, FR");
    EXPECT_EQ(ToolTipOver(airports, 1, 0), kNoTip);
    EXPECT_EQ(ToolTipOver(airports, 2, 0), seattle);
    EXPECT_EQ(ToolTipOver(airports, 2, 1), kNoTip); // its landings
    // The cells and what an export reads keep the codes alone.
    EXPECT_EQ(airports.model()->index(2, 0).data().toString(), "ksea");
    EXPECT_EQ(logbook.model()->columnCount(), 15);
}
