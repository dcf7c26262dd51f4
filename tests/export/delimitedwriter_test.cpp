#include "core/logbooklists.h"
#include "export/delimitedwriter.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quill;

TEST(WriteDelimitedList, WorkedExampleToFileAndBuffer) {
    TempDir dir;
    TextTable airports = MakeList(ListKind::Airports);
    airports.AppendRow({"KSEA", "3", "2"});
    airports.AppendRow({"KPDX", "1", "2"});
    const auto path = dir / "airports.csv";
    std::string buffer = "old";
    ASSERT_TRUE(WriteDelimitedList(airports, &path, nullptr, &buffer, ';'));
    const std::string expected = "Airport;Landings;Take Off\r\nKSEA;3;2\r\nKPDX;1;2\r\n";
    EXPECT_EQ(expected.size(), 47u);
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(buffer, expected);
}

TEST(WriteDelimitedList, LeavesOutOnlyTheLastRowOfTheLogbookList) {
    LogbookLists lists;
    lists.logbook.AppendRow({"01/01/2008", "12:00", "a,b", "", "", "", "", "", "", "", "", "",
                             "X/1,Y/1", "2", "50% \"q\"\r\nz"});
    lists.logbook.AppendRow({"TOTALS"});
    std::string text;
    ASSERT_TRUE(WriteDelimitedList(lists.logbook, nullptr, &lists.logbook, &text, ','));
    EXPECT_EQ(text, "Date,Time,Plane,Imm,From,To,Total,Day,Night,IFR,Multi,Aircraft,Landings,"
                    "Count,Comment\r\n01/01/2008,12:00,a,b,,,,,,,,,,X/1,Y/1,2,50% \"q\"\r\nz\r\n");

    // The same rows in another list are all written: the rule is by identity.
    TextTable copy(ListColumns(ListKind::Logbook));
    copy.AppendRow({"TOTALS"});
    ASSERT_TRUE(WriteDelimitedList(copy, nullptr, &lists.logbook, &text, ','));
    EXPECT_NE(text.find("\r\nTOTALS"), std::string::npos);

    // A logbook list holding only its totals row gives the header line alone.
    LogbookLists totalsOnly;
    totalsOnly.logbook.AppendRow({"TOTALS"});
    ASSERT_TRUE(WriteDelimitedList(totalsOnly.logbook, nullptr, &totalsOnly.logbook, &text, ';'));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(WriteDelimitedList, StatisticsHeaderEndsInTheSeparatorAndLongTitlesAreCut) {
    LogbookLists lists;
    lists.statistics.AppendRow({"Flights", "3"});
    std::string text;
    ASSERT_TRUE(WriteDelimitedList(lists.statistics, nullptr, &lists.logbook, &text, ';'));
    EXPECT_EQ(text, "Statistics;\r\nFlights;3\r\n");

    TextTable longTitles({{std::string(200, 'T'), 1}});
    longTitles.AppendRow({std::string(300, 'c')});
    ASSERT_TRUE(WriteDelimitedList(longTitles, nullptr, nullptr, &text, ','));
    EXPECT_EQ(text, std::string(127, 'T') + "\r\n" + std::string(300, 'c') + "\r\n");
}

TEST(WriteDelimitedList, EmptyListTouchesNothing) {
    TempDir dir;
    const auto path = dir / "planes.csv";
    WriteFile(path, "older");
    TextTable planes = MakeList(ListKind::Planes);
    std::string buffer = "kept";
    EXPECT_FALSE(WriteDelimitedList(planes, &path, nullptr, &buffer, ','));
    EXPECT_EQ(ReadFile(path), "older");
    EXPECT_EQ(buffer, "kept");
    EXPECT_FALSE(WriteDelimitedList(TextTable{}, &path, nullptr, &buffer, ','));
}

TEST(WriteDelimitedList, ReplacesAnOlderFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir / "planes.csv";
    WriteFile(path, std::string(10000, 'x'));
    TextTable planes = MakeList(ListKind::Planes);
    planes.AppendRow({"Cub", "1.0"});
    ASSERT_TRUE(WriteDelimitedList(planes, &path, nullptr, nullptr, ','));
    EXPECT_EQ(ReadFile(path), "Plane,Hours\r\nCub,1.0\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(WriteDelimitedList, FailedWritesReportFailureAndKeepTheOlderFile) {
    TempDir dir;
    TextTable planes = MakeList(ListKind::Planes);
    planes.AppendRow({"Cub", "1.0"});
    std::string error;

    // A folder that does not exist, and a path through a file.
    const auto missing = dir / "no-such-folder" / "planes.csv";
    EXPECT_FALSE(WriteDelimitedList(planes, &missing, nullptr, nullptr, ',', &error));
    EXPECT_NE(error.find("planes.csv"), std::string::npos);
    WriteFile(dir / "file", "");
    const auto throughFile = dir / "file" / "planes.csv";
    EXPECT_FALSE(WriteDelimitedList(planes, &throughFile, nullptr, nullptr, ',', &error));

    // A target that is a folder cannot be replaced.
    std::filesystem::create_directory(dir / "taken.csv");
    const auto taken = dir / "taken.csv";
    EXPECT_FALSE(WriteDelimitedList(planes, &taken, nullptr, nullptr, ',', &error));
    EXPECT_TRUE(std::filesystem::is_directory(taken));

    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}
