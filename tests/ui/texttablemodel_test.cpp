// The read-only model over a TextTable: what a view sees of the table's bytes,
// and the model's consistency as Qt's own checker sees it.
#include "core/listcolumns.h"
#include "core/rowsort.h"
#include "ui/texttablemodel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

using namespace quill;

namespace {

// Counts the checker's complaints instead of aborting on the first.
int g_modelFailures = 0;
// The handler that was installed before is restored afterwards and passed every message, so the
// checker's warnings still print.
QtMessageHandler g_previousHandler = nullptr;

void CountModelFailures(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Only warnings in the qt.modeltest category count; the category pointer may be null, hence
    // the check for it first.
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "qt.modeltest")
        ++g_modelFailures;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// A sort of the model's table, as the window makes it on a header click.
void Sort(TextTableModel& model, ListKind kind, int column, bool ascending) {
    // By the time Sort returns, the table's rows are in the new order, as the tests below read
    // them straight from the table.
    model.BeginReorder();
    model.EndReorder(SortListRows(model.Table(), kind, column, ascending));
}

} // namespace

TEST(TextTableModel, ShowsCellsDecodedFromWindows1252AndKeepsTheBytes) {
    TextTable table({{"Caf\xe9", 40}, {"", 30}});
    // Bytes 0x80, 0xEF, 0x93 and 0x94 are Windows-1252 for €, ï and curly quotes, which the model
    // must show as such.
    table.AppendRow({"\x80 5", "na\xefve \x93quoted\x94"});
    // This row is shorter than the columns: its missing cell reads as an empty string.
    table.AppendRow({"plain"});
    TextTableModel model(table);

    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Café"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(model.index(0, 0).data().toString(), QString::fromUtf8("€ 5"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QString::fromUtf8("naïve “quoted”"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QString());
    EXPECT_EQ(table.GetItemText(0, 0), "\x80 5");

    const Qt::ItemFlags flags = model.flags(model.index(0, 0));
    EXPECT_TRUE(flags & Qt::ItemIsSelectable);
    EXPECT_FALSE(flags & Qt::ItemIsEditable);
    // Editing is refused and leaves the table's bytes untouched.
    EXPECT_FALSE(model.setData(model.index(0, 0), "changed"));
    EXPECT_EQ(table.GetItemText(0, 0), "\x80 5");
    EXPECT_FALSE(model.index(2, 0).isValid());
    EXPECT_FALSE(model.index(0, 2).isValid());
}

TEST(TextTableModel, PassesTheModelCheckerThroughRefillAndSorting) {
    g_modelFailures = 0;
    // Warning mode reports each inconsistency as a warning instead of aborting, so the handler
    // must be in place before the tester is built; the inner scope destroys the tester before the
    // old handler comes back.
    g_previousHandler = qInstallMessageHandler(CountModelFailures);
    {
        TextTable planes = MakeList(ListKind::Planes);
        TextTableModel model(planes);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Warning);

        // Rows are appended to the table only between BeginRefill and EndRefill, so the checker
        // sees the change announced.
        model.BeginRefill();
        planes.AppendRow({"Zlin", "2.0"});
        planes.AppendRow({"avro", "12.5"});
        planes.AppendRow({"Cessna", "9.5"});
        model.EndRefill();

        // Persistent indexes, as a view's selection holds them, through a sort.
        QItemSelectionModel selection(&model);
        // The selected row gives the model persistent indexes that both sorts must move.
        selection.select(model.index(1, 0),
                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Hours sort as numbers: 2.0, 9.5, 12.5, where text order would put 12.5 first.
        Sort(model, ListKind::Planes, 1, true);
        Sort(model, ListKind::Planes, 0, true);

        model.BeginRefill();
        planes.DeleteAllItems();
        model.EndRefill();
        EXPECT_EQ(model.rowCount(), 0);
    }
    qInstallMessageHandler(g_previousHandler);
    EXPECT_EQ(g_modelFailures, 0);
}

TEST(TextTableModel, ReorderingKeepsSelectedAndCurrentRowsOnTheirContent) {
    TextTable airports = MakeList(ListKind::Airports);
    airports.AppendRow({"KAAA", "10", "1"});
    airports.AppendRow({"KBBB", "9", "1"});
    airports.AppendRow({"kccc", "0", "2"});
    TextTableModel model(airports);
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection.select(model.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection.setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate);

    // As text "10" would precede "9"; numerically the order is 0, 9, 10.
    Sort(model, ListKind::Airports, 1, true); // by landings
    // kccc (0), KBBB (9), KAAA (10)
    ASSERT_EQ(airports.GetItemText(0, 0), "kccc");
    ASSERT_EQ(airports.GetItemText(2, 0), "KAAA");

    QStringList selected;
    for (const QModelIndex& row : selection.selectedRows())
        selected << row.data().toString();
    selected.sort();
    EXPECT_EQ(selected, QStringList({"KAAA", "kccc"}));
    // The current index followed kccc from row 2 to row 0, keeping its column.
    EXPECT_EQ(selection.currentIndex(), model.index(0, 1));

    // The statistics and logbook lists never sort.
    TextTable statistics = MakeList(ListKind::Statistics);
    statistics.AppendRow({"b", "1"});
    statistics.AppendRow({"a", "2"});
    TextTableModel statisticsModel(statistics);
    Sort(statisticsModel, ListKind::Statistics, 0, true);
    EXPECT_EQ(statistics.GetItemText(0, 0), "b");
}
