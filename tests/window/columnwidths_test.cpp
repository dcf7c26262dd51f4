/*
 * Checks how list columns are widened to fit their longest cell, with a fake measure of eight
 * pixels per character plus ten so every width can be worked out by hand. FittedColumnWidths
 * widens the columns that take part, leaves a column that is already wider as it is, and in the
 * planes list pays for the Hours growth out of the Plane column, down to half of Plane's width.
 * FitListColumns also takes the current widths and whether a new logbook was opened, which puts
 * fitted columns back to their own widths before fitting. IsFittedColumn tells which columns take
 * part.
 */
#include "window/columnwidths.h"

#include <gtest/gtest.h>

#include <string>

using namespace quill;

namespace {

// Eight pixels a character and margins of ten, as a toolkit might measure.
int EightPerCharacter(std::string_view cell) {
    // For example "144.0" measures 8*5+10 = 50, exactly the Hours column's own width.
    return 8 * static_cast<int>(cell.size()) + 10;
}

// The list's own widths in column order; for the planes list these are 130 and 50.
std::vector<int> PartWidths(ListKind kind) {
    std::vector<int> widths;
    for (const ColumnSpec& column : ListColumns(kind))
        widths.push_back(column.width);
    return widths;
}

} // namespace

TEST(ColumnWidths, NumberColumnsGrowToTheirLongestCellAndTheRestKeepTheirWidth) {
    struct Case {
        const char* name;
        std::vector<const char*> hours; // the Hours cells of the planes list, in order
        std::vector<int> expected;      // Plane, Hours
    };
    // Worked: "1440.3" needs 8*6+10 = 58, which is 8 more than 50, so Plane gives up those 8 and
    // ends at 122; "12345.6" needs 66 and Plane drops to 114. The 20-character cell needs 170,
    // which would leave Plane only 10, so Plane stops at 65, half of 130, and the total grows.
    const Case cases[] = {
        {"short numbers fit the width as it is", {"9.5", "44.0"}, {130, 50}},
        {"exactly the width", {"144.0"}, {130, 50}},
        {"one character more", {"1440.3", "2.0"}, {122, 58}},
        {"the longest cell counts, wherever it stands", {"1.0", "12345.6", "3.0"}, {114, 66}},
        {"Plane keeps half its width", {"123456789012345678.9"}, {65, 170}},
        {"no rows", {}, {130, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable planes = MakeList(ListKind::Planes);
        for (const char* hours : c.hours)
            planes.AppendRow({"Plane", hours});
        const std::vector<int> widths = FittedColumnWidths(
            planes, ListKind::Planes, PartWidths(ListKind::Planes), EightPerCharacter);
        EXPECT_EQ(widths, c.expected);
    }
}

TEST(ColumnWidths, TheLogbooksHoursCountsAndAirportsGrowAloneAndTextColumnsNever) {
    TextTable logbook = MakeList(ListKind::Logbook);
    // Thirty-character cells fill every column, so a text column that grew would show at once.
    std::vector<std::string> cells(kLogbookColumnCount, std::string(30, 'x')); // long texts
    for (const LogbookColumn number :
         {LogbookColumn::Total, LogbookColumn::Day, LogbookColumn::Night, LogbookColumn::Ifr,
          LogbookColumn::Multi, LogbookColumn::Count})
        cells[Index(number)] = "1.0";
    // 14400.5 needs 8*7+10 = 66, 123456 needs 58, and the four-character KSEA needs only 42, so
    // From keeps its own width.
    cells[Index(LogbookColumn::Total)] = "14400.5";
    cells[Index(LogbookColumn::Night)] = "1.0";
    cells[Index(LogbookColumn::Count)] = "123456";
    cells[Index(LogbookColumn::From)] = "KSEA";
    cells[Index(LogbookColumn::To)] = "XPH0001"; // X-Plane's codes run to ten characters
    std::vector<std::string_view> views(cells.begin(), cells.end());
    logbook.AppendRow(views.data(), views.size());
    views[Index(LogbookColumn::Night)] = "12345.5"; // a later, longer cell
    // Night's longest cell is in this second row, so the fitting must measure every row and not
    // only the first.
    logbook.AppendRow(views.data(), views.size());

    const std::vector<int> part = PartWidths(ListKind::Logbook);
    const std::vector<int> widths =
        FittedColumnWidths(logbook, ListKind::Logbook, part, EightPerCharacter);
    for (std::size_t column = 0; column < part.size(); ++column) {
        SCOPED_TRACE(ListColumns(ListKind::Logbook)[column].title);
        const bool grows = column == Index(LogbookColumn::Total) ||
                           column == Index(LogbookColumn::Night) ||
                           column == Index(LogbookColumn::Count) ||
                           column == Index(LogbookColumn::To);
        // Total, Night and To all need 66 and Count 58; every other column, the long text ones
        // included, must keep its own width, because in the logbook a growing column takes nothing
        // from its neighbours.
        const int grown = column == Index(LogbookColumn::Count) ? 58 : 66;
        EXPECT_EQ(widths[column], grows ? grown : part[column]);
    }

    // Wider already (a reload after a drag): nothing narrows.
    std::vector<int> wide = part;
    wide[Index(LogbookColumn::Total)] = 200;
    // A Total that is already 200 wide needs only 66 and is left at 200.
    EXPECT_EQ(FittedColumnWidths(logbook, ListKind::Logbook, wide,
                                 EightPerCharacter)[Index(LogbookColumn::Total)],
              200);
    // Emptied, the table has no longest cell left.
    logbook.DeleteAllItems();
    // With no rows nothing is measured, and every column keeps the width it was given.
    EXPECT_EQ(FittedColumnWidths(logbook, ListKind::Logbook, part, EightPerCharacter), part);
}

// What a window gives its columns: a new logbook narrows what another one
// grew, a reload keeps what the columns have, and text columns (one the
// pilot dragged, the stretched last one) are never touched.
TEST(ColumnWidths, ANewLogbookStartsAgainAReloadKeepsAndTextColumnsStayAsTheyAre) {
    TextTable planes = MakeList(ListKind::Planes);
    planes.AppendRow({"Plane", "9.5"});
    const std::vector<int> own = PartWidths(ListKind::Planes); // 130, 50
    struct Case {
        const char* name;
        std::vector<int> current;
        bool newLogbook;
        std::vector<int> expected;
    };
    // On a reload over {130, 30}, Hours needs 34 for "9.5", so it grows by 4 and Plane gives up
    // those 4, ending at 126. With a new logbook the current 114 and 66 are dropped for the own
    // widths, which "9.5" already fits.
    const Case cases[] = {
        {"another logbook's long hours give way", {114, 66}, true, {130, 50}},
        {"read again: as they are", {114, 66}, false, {114, 66}},
        {"read again: dragged narrower, hours grows back", {130, 30}, false, {126, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitListColumns(planes, ListKind::Planes, c.current, own, c.newLogbook,
                                 EightPerCharacter),
                  c.expected);
    }

    TextTable logbook = MakeList(ListKind::Logbook);
    std::vector<std::string_view> cells(kLogbookColumnCount, "x");
    cells[Index(LogbookColumn::Total)] = "1440.3";
    logbook.AppendRow(cells.data(), cells.size());
    std::vector<int> current = PartWidths(ListKind::Logbook);
    current[Index(LogbookColumn::Date)] = 99; // dragged
    current.back() = 400;                     // stretched to the list's edge
    // Day was widened for an earlier logbook; because this is a new logbook it falls back to its
    // own width, since "x" needs less.
    current[Index(LogbookColumn::Day)] = 80;  // grown for another logbook
    std::vector<int> expected = current;
    // "1440.3" needs 8*6+10 = 58; the dragged Date and the stretched last column keep their
    // current widths.
    expected[Index(LogbookColumn::Total)] = 58;
    expected[Index(LogbookColumn::Day)] = PartWidths(ListKind::Logbook)[Index(LogbookColumn::Day)];
    EXPECT_EQ(FitListColumns(logbook, ListKind::Logbook, current, PartWidths(ListKind::Logbook),
                             true, EightPerCharacter),
              expected);
    EXPECT_TRUE(IsFittedColumn(logbook, ListKind::Logbook, Index(LogbookColumn::Count)));
    EXPECT_FALSE(IsFittedColumn(logbook, ListKind::Logbook, Index(LogbookColumn::Plane)));
    // In the planes list the Plane column counts as fitted, which matches how it gives width to
    // Hours above; in the logbook Plane does not.
    EXPECT_TRUE(IsFittedColumn(planes, ListKind::Planes, 0));
}
