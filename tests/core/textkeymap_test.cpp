#include "core/textkeymap.h"
#include "core/texttable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace quill;

TEST(TextKeyMap, CountsLikeAnOrderedMapWhateverTheKeys) {
    // Keys of every length up to past two hash words, sharing long prefixes,
    // holding zero bytes, and differing only by a trailing zero byte.
    std::mt19937 random(5);
    std::vector<std::string> keys = {"", std::string(1, '\0'), "a", std::string("a\0", 2),
                                     std::string("a\0\0", 3)};
    for (std::size_t length = 1; length <= 20; ++length)
        for (char last : {'x', 'y', '\xFF'})
            keys.push_back(std::string(length - 1, 'K') + last);
    for (int i = 0; i < 3000; ++i) {
        std::string key(random() % 12, '\0');
        for (char& c : key)
            c = static_cast<char>(random() % 4 == 0 ? random() % 256 : 'A' + random() % 3);
        keys.push_back(key);
    }

    TextKeyMap<int> map;
    std::map<std::string, int> expected;
    std::vector<std::string> firstSeen;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& key : keys) {
            if (expected.find(key) == expected.end())
                firstSeen.push_back(key);
            map[key] += 1 + round;
            expected[key] += 1 + round;
        }
    }
    ASSERT_EQ(map.Size(), expected.size());
    ASSERT_EQ(map.Entries().size(), firstSeen.size());
    for (std::size_t i = 0; i < firstSeen.size(); ++i) {
        EXPECT_EQ(map.Entries()[i].key, firstSeen[i]); // in the order first added
        EXPECT_EQ(map.Entries()[i].value, expected[firstSeen[i]]);
        const int* found = map.Find(firstSeen[i]);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, expected[firstSeen[i]]);
    }
    EXPECT_EQ(map.Find("not a key of this map"), nullptr);
    EXPECT_EQ(TextKeyMap<int>().Find(""), nullptr);
}

TEST(TextTable, RowsGivenInOnePieceReadAsRowsGivenCellByCell) {
    TextTable table({{"A", 1}, {"B", 1}, {"C", 1}});
    const std::uint32_t allEnds[] = {3, 3, 7};
    table.AppendJoinedRow("abcdefg", allEnds, 3);
    const std::uint32_t firstTwo[] = {1, 4};
    table.AppendJoinedRow("wxyz", firstTwo, 2); // the third cell is empty
    const std::uint32_t extra[] = {2, 4, 5, 9};
    table.AppendJoinedRow("pqrstuvwx", extra, 4); // cells past the columns are dropped
    table.AppendRow({"cell", "", "by cell"});
    table.AppendJoinedRow("", nullptr, 0);

    const std::vector<std::vector<std::string>> expected = {{"abc", "", "defg"},
                                                            {"w", "xyz", ""},
                                                            {"pq", "rs", "t"},
                                                            {"cell", "", "by cell"},
                                                            {"", "", ""}};
    ASSERT_EQ(table.RowCount(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const TextTable::RowView row = table.Row(r);
        std::size_t length = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(table.GetItemText(r, k), expected[r][k]) << r << "," << k;
            EXPECT_EQ(row.Cell(k), expected[r][k]);
            length += expected[r][k].size();
        }
        EXPECT_EQ(row.TextLength(), length);
    }
}
