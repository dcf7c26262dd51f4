/*
 * Checks WriteDelimitedList, which writes a list's column titles and then each row as cells joined
 * by the separator and ended by CRLF, to a file, a string buffer or both. The LastRow argument
 * alone decides whether the final row is left out. An empty list writes nothing and changes
 * nothing. A failed write returns a Failure naming the target path with the system's reason, and
 * any older file stays as it was.
 */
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
    // Given both a path and a buffer, the same text goes to each, and the buffer's "old" content
    // is replaced, not appended to.
    ASSERT_TRUE(WriteDelimitedList(airports, &path, LastRow::Written, &buffer, ';'));
    const std::string expected = "Airport;Landings;Take Off\r\nKSEA;3;2\r\nKPDX;1;2\r\n";
    // A 27-byte titles line plus two 10-byte rows make 47.
    EXPECT_EQ(expected.size(), 47u);
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(buffer, expected);
}

TEST(WriteDelimitedList, LeavesOutOnlyTheLastRowOfTheLogbookList) {
    LogbookLists lists;
    // Cells holding the separator, quotes or CRLF are written as they are, with no quoting.
    lists.logbook.AppendRow({"01/01/2008", "12:00", "a,b", "", "", "", "", "", "", "", "", "",
                             "X/1,Y/1", "2", "50% \"q\"\r\nz"});
    lists.logbook.AppendRow({"TOTALS"});
    std::string text;
    ASSERT_TRUE(WriteDelimitedList(lists.logbook, nullptr, LastRow::LeftOut, &text, ','));
    EXPECT_EQ(text, "Date,Time,Plane,Imm,From,To,Total,Day,Night,IFR,Multi,Aircraft,Landings,"
                    "Count,Comment\r\n01/01/2008,12:00,a,b,,,,,,,,,,X/1,Y/1,2,50% \"q\"\r\nz\r\n");

    // The caller decides, not the rows: the same list written whole keeps
    // its totals row. Only the logbook list's last row is left out.
    ASSERT_TRUE(WriteDelimitedList(lists.logbook, nullptr, LastRow::Written, &text, ','));
    // A row of one cell is padded with empty cells to all 15 columns, hence 14 commas.
    EXPECT_TRUE(text.ends_with("\r\nTOTALS,,,,,,,,,,,,,,\r\n"));
    EXPECT_EQ(LastRowOf(ListKind::Logbook), LastRow::LeftOut);
    for (ListKind kind : {ListKind::Statistics, ListKind::Planes, ListKind::Airports})
        EXPECT_EQ(LastRowOf(kind), LastRow::Written);

    // A logbook list holding only its totals row gives the header line alone.
    LogbookLists totalsOnly;
    totalsOnly.logbook.AppendRow({"TOTALS"});
    ASSERT_TRUE(WriteDelimitedList(totalsOnly.logbook, nullptr, LastRow::LeftOut, &text, ';'));
    // One newline means only the titles line was written.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(WriteDelimitedList, StatisticsHeaderEndsInTheSeparatorAndLongTitlesAreCut) {
    LogbookLists lists;
    lists.statistics.AppendRow({"Flights", "3"});
    std::string text;
    ASSERT_TRUE(WriteDelimitedList(lists.statistics, nullptr, LastRow::Written, &text, ';'));
    // The statistics list's second title is empty, so the titles line ends in the separator.
    EXPECT_EQ(text, "Statistics;\r\nFlights;3\r\n");

    TextTable longTitles({{std::string(200, 'T'), 1}});
    longTitles.AppendRow({std::string(300, 'c')});
    ASSERT_TRUE(WriteDelimitedList(longTitles, nullptr, LastRow::Written, &text, ','));
    // A title longer than 127 bytes is cut to 127, while cells are written whole.
    EXPECT_EQ(text, std::string(127, 'T') + "\r\n" + std::string(300, 'c') + "\r\n");
}

TEST(WriteDelimitedList, EmptyListTouchesNothing) {
    TempDir dir;
    const auto path = dir / "planes.csv";
    WriteFile(path, "older");
    TextTable planes = MakeList(ListKind::Planes);
    std::string buffer = "kept";
    // Nothing to write, so nothing failed; the callers say it was empty.
    EXPECT_TRUE(WriteDelimitedList(planes, &path, LastRow::Written, &buffer, ','));
    // A table without columns also counts as nothing to write.
    EXPECT_TRUE(WriteDelimitedList(TextTable{}, &path, LastRow::Written, &buffer, ','));
    EXPECT_EQ(ReadFile(path), "older");
    EXPECT_EQ(buffer, "kept");
    // The folder holds only the older file, so no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(WriteDelimitedList, ReplacesAnOlderFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir / "planes.csv";
    // The older file is longer than the new text, so a tail of 'x' would remain if it were
    // overwritten in place.
    WriteFile(path, std::string(10000, 'x'));
    TextTable planes = MakeList(ListKind::Planes);
    planes.AppendRow({"Cub", "1.0"});
    ASSERT_TRUE(WriteDelimitedList(planes, &path, LastRow::Written, nullptr, ','));
    EXPECT_EQ(ReadFile(path), "Plane,Hours\r\nCub,1.0\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(WriteDelimitedList, FailedWritesReportFailureAndKeepTheOlderFile) {
    TempDir dir;
    TextTable planes = MakeList(ListKind::Planes);
    planes.AppendRow({"Cub", "1.0"});
    // A folder that does not exist, and a path through a file: the failure
    // names the target and gives the system's reason.
    const auto missing = dir / "no-such-folder" / "planes.csv";
    Result written = WriteDelimitedList(planes, &missing, LastRow::Written, nullptr, ',');
    ASSERT_FALSE(written);
    // A Failure compares equal only when both the path and the reason text match.
    EXPECT_EQ(written.GetFailure(), (Failure{missing, "No such file or directory"}));
    WriteFile(dir / "file", "");
    const auto throughFile = dir / "file" / "planes.csv";
    written = WriteDelimitedList(planes, &throughFile, LastRow::Written, nullptr, ',');
    ASSERT_FALSE(written);
    EXPECT_EQ(written.GetFailure().path, throughFile);

    // A target that is a folder cannot be replaced.
    std::filesystem::create_directory(dir / "taken.csv");
    const auto taken = dir / "taken.csv";
    written = WriteDelimitedList(planes, &taken, LastRow::Written, nullptr, ',');
    ASSERT_FALSE(written);
    EXPECT_EQ(written.GetFailure(), (Failure{taken, "Is a directory"}));
    // The folder standing in the file's place is left where it is.
    EXPECT_TRUE(std::filesystem::is_directory(taken));

    // Only "file" and "taken.csv" remain: the missing folder was not created and no temporary file
    // stays.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}
