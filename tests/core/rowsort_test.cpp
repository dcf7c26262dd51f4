/*
 * Checks how the rows of a TextTable list are put in order by one column. CompareTextNoCase folds
 * only the ASCII letters, and number columns compare by the value of their text. SortListRows
 * returns, for each row in its new place, the position that row held before the sort. Planes
 * builds a Planes list from title and hours pairs, and Column joins one column's cells with commas
 * so that a whole order is checked as one string.
 */
#include "core/rowsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace quill;

namespace {

TextTable Planes(std::initializer_list<std::pair<const char*, const char*>> rows) {
    TextTable table = MakeList(ListKind::Planes);
    for (const auto& [title, hours] : rows)
        table.AppendRow({title, hours});
    return table;
}

std::string Column(const TextTable& table, std::size_t column) {
    std::string text;
    for (std::size_t r = 0; r < table.RowCount(); ++r)
        text += (r ? "," : "") + std::string(table.GetItemText(r, column));
    return text;
}

} // namespace

TEST(RowSort, TextComparisonFoldsOnlyAToZ) {
    EXPECT_EQ(CompareTextNoCase("Cessna", "cESSNA"), 0);
    EXPECT_LT(CompareTextNoCase("_x", "a"), 0); // '_' (0x5F) before the folded letters
    EXPECT_LT(CompareTextNoCase("_", "A"), 0);
    EXPECT_NE(CompareTextNoCase("\xC9", "\xE9"), 0); // accented letters are not folded
    EXPECT_LT(CompareTextNoCase("ab", "abc"), 0);
}

TEST(RowSort, NumbersCompareByValue) {
    TextTable planes = Planes({{"x", "10.0"}, {"y", "9.5"}, {"z", "nan"}, {"w", "-1.0"}});
    SortListRows(planes, ListKind::Planes, 1, true);
    // By text "10.0" would come before "9.5"; by value 9.5 < 10.0, and the "nan" row ends up last
    // in ascending order.
    EXPECT_EQ(Column(planes, 1), "-1.0,9.5,10.0,nan");

    TextTable airports = MakeList(ListKind::Airports);
    airports.AppendRow({"KSEA", "10", "1"});
    airports.AppendRow({"kpdx", "9", "2"});
    airports.AppendRow({"EGLL", "9", "0"});
    // Landings compare as numbers, so both "9" rows come before "10".
    SortListRows(airports, ListKind::Airports, 1, true);
    EXPECT_EQ(Column(airports, 0), "kpdx,EGLL,KSEA"); // equal keys keep their order
    // Once folded, "kpdx" falls between "EGLL" and "KSEA" because 'p' is below 's'.
    SortListRows(airports, ListKind::Airports, 0, true);
    EXPECT_EQ(Column(airports, 0), "EGLL,kpdx,KSEA");
    // After the sort by name the take-off column reads 0,2,1, and descending gives 2,1,0.
    SortListRows(airports, ListKind::Airports, 2, false);
    EXPECT_EQ(Column(airports, 2), "2,1,0");
}

TEST(RowSort, ReturnsTheOrderItMadeAndLeavesOtherListsAlone) {
    TextTable planes = Planes({{"b", "1.0"}, {"A", "3.0"}, {"c", "2.0"}});
    // Descending by hours gives A (3.0, was row 1), then c (2.0, was row 2), then b (1.0, was row
    // 0), hence {1, 2, 0}.
    EXPECT_EQ(SortListRows(planes, ListKind::Planes, 1, false),
              (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_EQ(Column(planes, 0), "A,c,b");
    // From A,c,b, ascending by title takes A from row 0, b from row 2 and c from row 1.
    EXPECT_EQ(SortListRows(planes, ListKind::Planes, 0, true),
              (std::vector<std::size_t>{0, 2, 1})); // positions before this sort
    EXPECT_EQ(Column(planes, 0), "A,b,c");
    EXPECT_EQ(SortListRows(planes, ListKind::Planes, 2, true), // no such column
              (std::vector<std::size_t>{0, 1, 2}));

    TextTable logbook = MakeList(ListKind::Logbook);
    logbook.AppendRow({"b"});
    logbook.AppendRow({"TOTALS"});
    EXPECT_EQ(SortListRows(logbook, ListKind::Logbook, 0, true), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(logbook.GetItemText(1, 0), "TOTALS");
}

TEST(RowSort, LeadingNumbersReadAsAtofAndAtoi) {
    // LeadingDouble skips leading blanks, reads the longest number at the start and gives 0 when
    // there is none; LeadingInteger does the same for whole numbers, so "" gives 0.
    EXPECT_EQ(LeadingDouble("  12.5abc"), 12.5);
    EXPECT_EQ(LeadingDouble("abc"), 0.0);
    EXPECT_EQ(LeadingDouble("+3"), 3.0);
    EXPECT_EQ(LeadingInteger("-42"), -42);
    EXPECT_EQ(LeadingInteger(""), 0);
    EXPECT_EQ(LeadingInteger("7x"), 7);
}

// Text sorts against the plain reference: a stable sort of the rows by
// CompareTextNoCase, both ways, on texts that differ only by case, by a
// byte above 0x7F, by a prefix, or not at all; as they come, in order
// already, in byte order (as the lists are filled), and many drawn at random.
TEST(RowSort, TextOrderMatchesAStableSortByTheFoldedComparison) {
    // The titles include texts equal once folded, texts differing only by a byte above 0x7F, a
    // text and its prefix, exact duplicates, the empty text, and '@' and '[', which lie just
    // outside 'A' to 'Z'.
    const std::vector<std::string> titles = {
        "cessna", "Cessna", "CESSNA 172", "\xC9tendard", "\xE9tendard", "_Beech", "beech",
        "",       "Zlin",   "zlin",       "A",           "a",           "@",      "[",
        "Cessna", "cessna", "Baron\x80",  "Baron",       "baron ",      "BARON"};
    std::mt19937 random(5);
    std::vector<std::string> drawn(3000);
    for (std::string& text : drawn)
        for (std::size_t n = random() % 4; n > 0; --n)
            text += "aAbB_`z"[random() % 7];
    std::vector<std::string> inBytes = drawn;
    // Plain byte order puts every uppercase letter before any lowercase one, unlike the folded
    // order.
    std::sort(inBytes.begin(), inBytes.end());
    enum class Start { AsDrawn, InOrder, InBytes };
    for (const auto& [texts, start] : {std::pair{titles, Start::AsDrawn},
                                       {titles, Start::InOrder},
                                       {titles, Start::InBytes},
                                       {drawn, Start::AsDrawn},
                                       {inBytes, Start::AsDrawn}}) {
        for (const bool ascending : {true, false}) {
            std::vector<std::string> input = texts;
            // Multiplying by -1 reverses the comparison for the descending pass, so this start is
            // already in the order being asked for.
            if (start == Start::InOrder)
                std::stable_sort(input.begin(), input.end(), [&](const auto& a, const auto& b) {
                    return (ascending ? 1 : -1) * CompareTextNoCase(a, b) < 0;
                });
            if (start == Start::InBytes)
                std::sort(input.begin(), input.end());
            TextTable planes = MakeList(ListKind::Planes);
            for (std::size_t i = 0; i < input.size(); ++i)
                planes.AppendRow({input[i], std::to_string(i)}); // the hours tell the rows apart
            std::vector<std::size_t> expected(input.size());
            std::iota(expected.begin(), expected.end(), std::size_t{0});
            // The expected result is the index permutation a stable sort gives: rows equal under
            // folding keep their input order in both directions.
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
                return (ascending ? 1 : -1) * CompareTextNoCase(input[a], input[b]) < 0;
            });
            SCOPED_TRACE(::testing::Message() << input.size() << " texts, ascending " << ascending
                                              << ", start " << static_cast<int>(start));
            EXPECT_EQ(SortListRows(planes, ListKind::Planes, 0, ascending), expected);
            // The hours column holds each row's input index, so row r must now hold expected[r].
            for (std::size_t r = 0; r < expected.size(); ++r)
                ASSERT_EQ(planes.GetItemText(r, 1), std::to_string(expected[r]));
        }
    }
}
