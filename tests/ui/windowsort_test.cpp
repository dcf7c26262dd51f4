// Header clicks on the real headers of the window's lists.
#include "window/headerclicks.h"
#include "windowfixture.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::testing;

namespace {

// Planes: Cessna 9.5, beech 10.0, Zlin 2.0, Avro 2.0, _Glider 1.0 hours.
// Airports: KAAA 10 landings 1 take-off, KBBB 9 and 1, kccc 0 and 2.
LogbookWriter SortFixture() {
    // The titles differ in case and in a leading '_', and Zlin and Avro share 2.0 hours. This lets
    // the tests tell byte order from case-blind order and see whether ties keep their order.
    LogbookWriter writer;
    writer.Flight({.title = "Cessna",
                   .departure = "KBBB",
                   .arrival = "KAAA",
                   .totalHours = 9.5f,
                   .landings = std::vector<LandingToWrite>{{"KAAA", 9}}});
    writer.Flight({.title = "beech",
                   .departure = "KAAA",
                   .arrival = "KBBB",
                   .totalHours = 10.0f,
                   .landings = std::vector<LandingToWrite>{{"KBBB", 8}}});
    writer.Flight({.title = "Zlin", .departure = "kccc", .arrival = "", .totalHours = 2.0f});
    writer.Flight({.title = "Avro", .departure = "kccc", .arrival = "", .totalHours = 2.0f});
    writer.Flight({.title = "_Glider", .departure = "", .arrival = "", .totalHours = 1.0f});
    return writer;
}

using Names = std::vector<QString>;

class HeaderSorting : public ::testing::Test {
protected:
    void SetUp() override {
        // The sort state belongs to the program and outlives each window, so it is reset here.
        // Left over from an earlier test, it would make a first click reverse instead of ascend.
        ProgramSortState() = {};
        sources.PutLogbook(SortFixture());
        window = std::make_unique<CQuillmereDlg>(sources.Sources());
        ShowAndWait(*window);
    }

    QTableView& View(ListKind kind) { return *window->ListView(kind); }

    WindowSources sources;
    std::unique_ptr<CQuillmereDlg> window;
};

} // namespace

TEST_F(HeaderSorting, PlanesSortByClickedColumnAndASecondClickReverses) {
    QTableView& planes = View(ListKind::Planes);
    // Before any click the rows are in plain byte order of the titles: upper case 'A', 'C', 'Z',
    // then '_', then lower case 'b'.
    ASSERT_EQ(ShownColumn0(planes), (Names{"Avro", "Cessna", "Zlin", "_Glider", "beech"}));

    struct Step {
        int column;
        Names order;
    };
    // Each step is one click and the full order it must leave. The four Hours clicks go ascending,
    // descending, ascending, descending, and Avro stays ahead of Zlin both ways because their
    // equal 2.0 hours are not flipped.
    const Step steps[] = {
        // Hours as numbers: 9.5 before 10.0; equal hours keep their order.
        {1, {"_Glider", "Avro", "Zlin", "Cessna", "beech"}},
        {1, {"beech", "Cessna", "Avro", "Zlin", "_Glider"}},
        {1, {"_Glider", "Avro", "Zlin", "Cessna", "beech"}},
        {1, {"beech", "Cessna", "Avro", "Zlin", "_Glider"}},
        // Another column keeps the direction; titles ignore case, '_' first.
        {0, {"Zlin", "Cessna", "beech", "Avro", "_Glider"}},
        {0, {"_Glider", "Avro", "beech", "Cessna", "Zlin"}},
    };
    for (const Step& step : steps) {
        ClickHeaderSection(planes, step.column);
        EXPECT_EQ(ShownColumn0(planes), step.order);
    }
    // The last Title click turned the descending state back to ascending.
    EXPECT_EQ(ProgramSortState().planes.lastColumn, 0);
    EXPECT_TRUE(ProgramSortState().planes.ascending);
    // The list itself is reordered, so an export afterwards sees this order.
    EXPECT_EQ(window->Lists().planes.GetItemText(2, 0), "beech");
    // Row 2 of the final ascending order is beech, and its hours cell reads back as the text 10.0.
    EXPECT_EQ(window->Lists().planes.GetItemText(2, 1), "10.0");
}

// Planes and airports keep separate sort states, so descending planes must not make the first
// airports click descend.
TEST_F(HeaderSorting, EachListKeepsItsOwnDirection) {
    QTableView& planes = View(ListKind::Planes);
    QTableView& airports = View(ListKind::Airports);
    ClickHeaderSection(planes, 1);
    ClickHeaderSection(planes, 1); // planes now descending
    ASSERT_FALSE(ProgramSortState().planes.ascending);

    // Counts as integers: 9 before 10; the first click ascends.
    ClickHeaderSection(airports, 1);
    // Landings ascend 0, 9, 10 as integers; compared as text, 10 would come before 9.
    EXPECT_EQ(ShownRows(airports), (Names{"kccc|0|2", "KBBB|9|1", "KAAA|10|1"}));
    // Take-offs keep the ascending direction. KBBB and KAAA tie at 1 and stay in the order the
    // previous click left them.
    ClickHeaderSection(airports, 2);
    EXPECT_EQ(ShownRows(airports), (Names{"KBBB|9|1", "KAAA|10|1", "kccc|0|2"}));
    // Reversed, kccc's 2 comes first, and the tie between KBBB and KAAA still keeps its order.
    ClickHeaderSection(airports, 2);
    EXPECT_EQ(ShownRows(airports), (Names{"kccc|0|2", "KBBB|9|1", "KAAA|10|1"}));
    // Column 0 keeps the descending direction and ignores case, so kccc is compared by its letters
    // alone and comes first.
    ClickHeaderSection(airports, 0);
    EXPECT_EQ(ShownColumn0(airports), (Names{"kccc", "KBBB", "KAAA"}));

    // The airports clicks leave the planes rows and state as the two Hours clicks set them.
    EXPECT_EQ(ShownColumn0(planes), (Names{"beech", "Cessna", "Avro", "Zlin", "_Glider"}));
    EXPECT_EQ(ProgramSortState().planes.lastColumn, 1);
    EXPECT_FALSE(ProgramSortState().planes.ascending);

    // The state outlives the window: a new window's first click on the
    // same column reverses again.
    window = std::make_unique<CQuillmereDlg>(sources.Sources());
    ShowAndWait(*window);
    // The new window starts with the rows in byte order. The column 1 descending state from before
    // makes this click ascend by hours.
    ClickHeaderSection(View(ListKind::Planes), 1);
    EXPECT_EQ(ShownColumn0(View(ListKind::Planes)),
              (Names{"_Glider", "Avro", "Zlin", "Cessna", "beech"}));
}

TEST_F(HeaderSorting, LogbookAndStatisticsHeadersDoNothing) {
    for (const ListKind kind : {ListKind::Logbook, ListKind::Statistics}) {
        QTableView& view = View(kind);
        // The headers are not clickable; each section is still clicked to show the rows do not
        // move.
        EXPECT_FALSE(view.horizontalHeader()->sectionsClickable());
        const Names before = ShownRows(view);
        for (int column = 0; column < view.model()->columnCount(); ++column)
            ClickHeaderSection(view, column);
        EXPECT_EQ(ShownRows(view), before);
    }
    // The TOTALS row stays last in the logbook list.
    EXPECT_EQ(ShownColumn0(View(ListKind::Logbook)).back(), "TOTALS");
    // -1 is the column after the reset, so no click on these two lists reached the planes or
    // airports state.
    EXPECT_EQ(ProgramSortState().planes.lastColumn, -1);
    EXPECT_EQ(ProgramSortState().airports.lastColumn, -1);
}

TEST_F(HeaderSorting, SelectionStaysWithItsRowsAndNoSortMarkIsDrawn) {
    QTableView& planes = View(ListKind::Planes);
    EXPECT_TRUE(planes.horizontalHeader()->sectionsClickable());
    // Row 1 of the starting byte order is Cessna. After sorting by Hours ascending it becomes row
    // 3, and the selection must move with it.
    planes.selectionModel()->select(planes.model()->index(1, 0), // Cessna
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
    ClickHeaderSection(planes, 1);
    const QModelIndexList selected = planes.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 3);
    EXPECT_EQ(selected[0].data().toString(), "Cessna");
    // Rows are sorted, yet the header shows no sort indicator.
    EXPECT_FALSE(planes.horizontalHeader()->isSortIndicatorShown());
}

// This test uses its own window over empty sources, next to the fixture's window. Both clicks
// still update the shared planes state, ending on column 1 descending, while no rows move.
TEST_F(HeaderSorting, AClickOnAnEmptyListChangesOnlyTheState) {
    WindowSources empty;
    CQuillmereDlg window(empty.Sources());
    ShowAndWait(window);
    QTableView& planes = *window.ListView(ListKind::Planes);
    ASSERT_EQ(planes.model()->rowCount(), 0);
    ClickHeaderSection(planes, 1);
    ClickHeaderSection(planes, 1);
    EXPECT_EQ(planes.model()->rowCount(), 0);
    EXPECT_EQ(ProgramSortState().planes.lastColumn, 1);
    EXPECT_FALSE(ProgramSortState().planes.ascending);
}
