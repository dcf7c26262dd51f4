/*
 * Checks that TextTable keeps each cell byte for byte and reads rows or columns out of range as
 * empty text. It also checks that rows come back whole across changes of cell-offset width, with
 * very large cells and in long lists. AppendJoinedRow, which takes one joined text with cumulative
 * cell ends, must store the same cells and longest number cells as AppendRow. ListColumns is
 * checked for the titles, widths and addressed positions of each list's columns.
 */
#include "core/listcolumns.h"
#include "core/texttable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quill;

TEST(TextTable, KeepsCellsAsWrittenAndAnswersOutOfRangeWithEmptyText) {
    // Each column is given as a title and a width.
    TextTable table({{"A", 10}, {"B", 20}, {"C", 30}});
    // The explicit length keeps the embedded NUL, so a cell is not cut at a zero byte.
    table.AppendRow({"x", std::string_view("a\0b", 3), ""});
    // A row given fewer cells than there are columns reads its missing cells as empty text.
    table.AppendRow({"only first"});
    ASSERT_EQ(table.RowCount(), 2u);
    EXPECT_EQ(table.GetItemText(0, 1), std::string_view("a\0b", 3));
    EXPECT_EQ(table.GetItemText(1, 0), "only first");
    EXPECT_EQ(table.GetItemText(1, 2), "");
    // Row 2 and column 3 both lie past the table's end.
    EXPECT_EQ(table.GetItemText(2, 0), "");
    EXPECT_EQ(table.GetItemText(0, 3), "");
}

TEST(TextTable, DeleteAllItemsEmptiesTheRowsAndKeepsTheColumns) {
    TextTable table({{"A", 10}, {"B", 20}});
    table.AppendRow({"first", "b of first"});
    // Afterwards row 0 no longer exists, yet the column count is kept and new rows can still be
    // added.
    table.DeleteAllItems();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.GetItemText(0, 0), "");
    EXPECT_EQ(table.ColumnCount(), 2u);
    table.AppendRow({"again"});
    EXPECT_EQ(table.GetItemText(0, 0), "again");
}

TEST(TextTable, HoldsRowsLargerThanOneStorageBlock) {
    TextTable table({{"A", 10}, {"B", 10}});
    // 3 << 20 is 3,145,728 bytes, and three such rows are added.
    const std::string big(3 << 20, 'z');
    for (int i = 0; i < 3; ++i)
        table.AppendRow({std::to_string(i), big});
    EXPECT_EQ(table.GetItemText(2, 0), "2");
    EXPECT_EQ(table.GetItemText(1, 1).size(), big.size());
}

TEST(TextTable, KeepsEveryCellOfRowsOnEitherSideOfEachOffsetWidth) {
    // The text lengths where the row's cell offsets change width.
    for (const std::size_t length : {std::size_t{0}, std::size_t{255}, std::size_t{256},
                                     std::size_t{65535}, std::size_t{65536}}) {
        SCOPED_TRACE(length);
        TextTable table({{"A", 10}, {"B", 10}, {"C", 10}, {"D", 10}});
        // For lengths of 3 or more, "a" plus "cc" plus this text make the row exactly length bytes
        // long, so 255 gives a 252-byte last cell; for 0 every cell is empty.
        const std::string last(length - std::min<std::size_t>(length, 3), 'q');
        const std::vector<std::string> cells{length >= 1 ? "a" : "", "", length >= 3 ? "cc" : "",
                                             last};
        const std::vector<std::string_view> views(cells.begin(), cells.end());
        table.AppendRow(views.data(), views.size());
        // The ends are cumulative: the empty second cell ends where the first does, so for 256
        // they read 1, 1, 3, 256.
        const std::uint32_t ends[] = {static_cast<std::uint32_t>(cells[0].size()),
                                      static_cast<std::uint32_t>(cells[0].size()),
                                      static_cast<std::uint32_t>(cells[0].size() + cells[2].size()),
                                      static_cast<std::uint32_t>(length)};
        std::string joined = cells[0] + cells[2] + last;
        table.AppendJoinedRow(joined, ends, 3); // the last cell left out is empty
        table.AppendJoinedRow(joined, ends, 4);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            EXPECT_EQ(table.GetItemText(0, column), cells[column]);
            // Row 1 was given three ends, so its fourth cell reads empty.
            EXPECT_EQ(table.GetItemText(1, column), column < 3 ? cells[column] : "");
            EXPECT_EQ(table.GetItemText(2, column), cells[column]);
        }
        // A row's text is its cells run together with no separators.
        EXPECT_EQ(table.Row(0).Text(), joined);
        EXPECT_EQ(table.Row(0).TextLength(), length);
        // Row 1 stops at its third end: 1 + 2 = 3 bytes, or 0 when length is 0.
        EXPECT_EQ(table.Row(1).TextLength(), cells[0].size() + cells[2].size());
        EXPECT_EQ(table.Row(2).Text(), joined);
    }
}

TEST(TextTable, LongestNumberCellsAreTheSameWhicheverWayRowsAreAdded) {
    // Every column a number column; a row given joined is measured from its
    // cell ends, a row given cell by cell from the row stored.
    const std::vector<ColumnSpec> columns{{"A", 10, true}, {"B", 10, true}, {"C", 10, true}};
    const std::vector<std::vector<std::string>> rows{
        {"1.5", "", "22"}, {"", "333", "4"}, {"55555", "66", ""}, {"7", "88", "99"}};
    TextTable joined(columns);
    TextTable byCell(columns);
    std::string text;
    for (const auto& row : rows) {
        text = row[0] + row[1] + row[2];
        const std::uint32_t ends[] = {static_cast<std::uint32_t>(row[0].size()),
                                      static_cast<std::uint32_t>(row[0].size() + row[1].size()),
                                      static_cast<std::uint32_t>(text.size())};
        // The last row leaves its last cell out: it is empty.
        joined.AppendJoinedRow(text, ends, &row == &rows.back() ? 2 : 3);
        // The last row gives an empty third cell. That matches the joined row, whose third end is
        // left out even though its text still holds "99".
        byCell.AppendRow({row[0], row[1], &row == &rows.back() ? "" : row[2]});
    }
    text.assign(text.size(), 'X'); // the longest cells are kept by the list
    for (std::size_t column = 0; column < columns.size(); ++column)
        EXPECT_EQ(joined.LongestCell(column), byCell.LongestCell(column)) << column;
    // Longest by length: column 0 has "55555" (5 bytes) and column 1 has "333". Column 2 has "22",
    // because the "99" of the last row was never stored.
    EXPECT_EQ(joined.LongestCell(0), "55555");
    EXPECT_EQ(joined.LongestCell(1), "333");
    EXPECT_EQ(joined.LongestCell(2), "22");
}

TEST(ListColumns, TitlesWidthsAndAddressedLogbookColumns) {
    const auto logbook = ListColumns(ListKind::Logbook);
    // The logbook list has 15 columns, the same number as kLogbookColumnCount.
    ASSERT_EQ(logbook.size(), 15u);
    std::string titles;
    for (const auto& column : logbook)
        titles += column.title + ",";
    EXPECT_EQ(titles, "Date,Time,Plane,Imm,From,To,Total,Day,Night,IFR,Multi,Aircraft,Landings,"
                      "Count,Comment,");
    EXPECT_EQ(logbook[2].width, 120);
    EXPECT_EQ(logbook[12].width, 150);
    EXPECT_EQ(ListColumns(ListKind::Statistics)[1].title, "");
    EXPECT_EQ(ListColumns(ListKind::Planes)[0].width, 130);
    EXPECT_EQ(ListColumns(ListKind::Airports)[2].title, "Take Off");

    ASSERT_EQ(logbook.size(), kLogbookColumnCount);
    const std::pair<LogbookColumn, const char*> fixed[] = {
        {LogbookColumn::Date, "Date"},        {LogbookColumn::Plane, "Plane"},
        {LogbookColumn::Registration, "Imm"}, {LogbookColumn::From, "From"},
        {LogbookColumn::Total, "Total"},      {LogbookColumn::Ifr, "IFR"},
        {LogbookColumn::Count, "Count"},      {LogbookColumn::Comment, "Comment"}};
    // Index turns a LogbookColumn into the position of that column in the list.
    for (const auto& [column, title] : fixed)
        EXPECT_EQ(logbook[Index(column)].title, title);
    EXPECT_EQ(ExportName(ListKind::Statistics), "STATS");
}

// A long list moves on to larger blocks that begin on a huge page's
// boundary: rows of every size, one larger than such a block, read back
// whole from first to last.
TEST(TextTable, KeepsEveryRowOfALongListInItsLargerBlocks) {
    TextTable table({{"A", 10}, {"B", 10}});
    const auto text = [](std::size_t row) {
        // Row 700 gets a 9 MiB cell and every other row gets (row * 7919) % 40000 bytes: row 1
        // gives 7919, row 6 gives 7514 and row 0 none. Each row uses a letter that changes from
        // one row to the next.
        const std::size_t size = row == 700 ? (9u << 20) : (row * 7919) % 40000;
        return std::string(size, static_cast<char>('a' + row % 26));
    };
    constexpr std::size_t kRows = 2000; // some 40 MB
    for (std::size_t row = 0; row < kRows; ++row)
        table.AppendRow({std::to_string(row), text(row)});
    ASSERT_EQ(table.RowCount(), kRows);
    // Every row is read back only after all of them are added, so the early rows must stay
    // readable once later ones are in.
    for (std::size_t row = 0; row < kRows; ++row) {
        ASSERT_EQ(table.GetItemText(row, 0), std::to_string(row));
        ASSERT_EQ(table.GetItemText(row, 1), text(row)) << row;
    }
}
