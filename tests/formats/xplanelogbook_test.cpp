/*
 * Tests for reading X-Plane's text logbook, one flight per line. Single lines go through
 * LoadLogbookFile into the logbook table. Whole files go through LogbookFile, which also counts
 * the lines it left out. Further tests cover telling the format from a file's first bytes,
 * checking that the same flights give the same tables as the binary logbook, and exporting names
 * that Windows-1252 cannot hold.
 */
#include "export/delimitedwriter.h"
#include "formats/loadingpass.h"
#include "formats/logbookfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::GeneratorOptions;
using quill::testing::LogbookWriter;

namespace {

// The two lines an X-Plane logbook opens with; the format tests below detect text starting this
// way as X-Plane.
constexpr const char* kHead = "I\n1100 Version\n";

// Opens the file and copies each flight read into a KeptFlight, in file order. A failed Open is
// only a nonfatal failure, and ReadAll still runs. leftOut, when given, receives the count of
// lines not taken as flights.
std::vector<KeptFlight> ReadAll(const std::filesystem::path& path,
                                std::uint64_t* leftOut = nullptr) {
    std::vector<KeptFlight> flights;
    LogbookFile file;
    EXPECT_TRUE(file.Open(path));
    file.ReadAll([&](const FlightRecord& flight) { flights.emplace_back(flight); });
    if (leftOut)
        *leftOut = file.LeftOut();
    return flights;
}

// Copies a table cell by cell into rows of strings, so EXPECT_EQ can print the row and cell that
// differ.
std::vector<std::vector<std::string>> Rows(const TextTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t k = 0; k < table.ColumnCount(); ++k)
            rows.back().emplace_back(table.GetItemText(r, k));
    }
    return rows;
}

} // namespace

TEST(XPlaneLogbook, FlightLines) {
    struct Case {
        const char* name;
        std::string line;
        // Empty: not a flight.
        std::optional<std::vector<std::string>> row;
    };
    // Date, Time, Plane, Imm, From, To, Total, Day, Night, IFR, Multi, Aircraft, Landings, Count,
    // Comment.
    const Case cases[] = {
        {"tail, then the aircraft after two spaces",
         "2 230115    KSEA    KPAE   1   0.5   0.0   0.0   0.6  N172SP  Cessna_172SP",
         {{"15/01/2023", "", "Cessna_172SP", "N172SP", "KSEA", "KPAE", "0.50", "0.50", "0.00",
           "0.00", "", "", "KPAE/1", "1", "Cross-country 0.6"}}},
        {"CR LF, an aircraft with single spaces",
         "2 230116 KPAE KPAE 3 1.2 0.3 0.1 0.0 N12345  Cirrus SR22\r",
         {{"16/01/2023", "", "Cirrus SR22", "N12345", "KPAE", "KPAE", "1.20", "0.90", "0.30",
           "0.10", "", "", "KPAE/3", "3", ""}}},
        {"the lone aircraft word with trailing spaces",
         "2 991231 52OR XPH0001 0 0.0 0.0 0.0 0.0 fokker_dr1   ",
         {{"31/12/2099", "", "fokker_dr1", "", "52OR", "XPH0001", "0.00", "0.00", "0.00", "0.00",
           "", "", "", "0", ""}}},
        {"codes of 3 and 10 characters, the most hours and landings",
         "2 000101 S43 ABCDEFGHIJ 65535 999.9 1.0 999.9 2.0 F-ABCD  A B  C",
         {{"01/01/2000", "", "A B  C", "F-ABCD", "S43", "ABCDEFGHIJ", "999.90", "998.90", "1.00",
           "999.90", "", "", "ABCDEFGHIJ/65535", "65535", "Cross-country 2.0"}}},
        {"UTF-8 names",
         "2 230118 \xE6\x9D\xB1\xE4\xBA\xAC EDDF 1 2.0 0.0 0.0 2.0 JA01  \xE3\x83\x9C",
         {{"18/01/2023", "", "\xE3\x83\x9C", "JA01", "\xE6\x9D\xB1\xE4\xBA\xAC", "EDDF", "2.00",
           "2.00", "0.00", "0.00", "", "", "EDDF/1", "1", "Cross-country 2.0"}}},
        {"a byte that is not UTF-8 is read as Windows-1252",
         "2 230119 LFPG LFPO 1 1.0 0.0 0.0 1.0 F-GABC  Caf\xE9 \x80",
         {{"19/01/2023", "", "Caf\xC3\xA9 \xE2\x82\xAC", "F-GABC", "LFPG", "LFPO", "1.00", "1.00",
           "0.00", "0.00", "", "", "LFPO/1", "1", "Cross-country 1.0"}}},
        {"column titles", "2 Date From To Landings Total Night IFR XC Tail  Aircraft", {}},
        {"a date of five digits", "2 23011 KSEA KPAE 1 1.0 0.0 0.0 0.0 N1  C172", {}},
        {"landings not a number", "2 230101 KSEA KPAE x 1.0 0.0 0.0 0.0 N1  C172", {}},
        {"more landings than 65535", "2 230101 KSEA KPAE 65536 1.0 0.0 0.0 0.0 N1  C172", {}},
        {"hours not a number", "2 230101 KSEA KPAE 1 1,0 0.0 0.0 0.0 N1  C172", {}},
        {"negative hours", "2 230101 KSEA KPAE 1 -1.0 0.0 0.0 0.0 N1  C172", {}},
        {"hours cut at their point", "2 230101 KSEA KPAE 1 1. 0.0 0.0 0.0 N1  C172", {}},
        {"a code of 11 characters", "2 230101 KSEA ABCDEFGHIJK 1 1.0 0.0 0.0 0.0 N1  C172", {}},
        {"cut short", "2 230101 KSEA KPAE 1 1.0 0.0", {}},
        {"another first token", "3 230101 KSEA KPAE 1 1.0 0.0 0.0 0.0 N1  C172", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "X-Plane Pilot.txt";
        // The "99" line ends the logbook; the single flight row is followed by the totals row.
        WriteFile(path, std::string(kHead) + c.line + "\n99\n");
        LogbookLists lists;
        LogbookSummary summary;
        std::uint64_t leftOut = 0;
        ASSERT_TRUE(LoadLogbookFile(path, lists, summary, {}, &leftOut));
        // The table is UTF-8 whatever bytes the line held; the Windows-1252 case shows "Caf\xE9"
        // converted.
        EXPECT_EQ(lists.logbook.Encoding(), TextEncoding::Utf8);
        // A line that is no flight is counted once in leftOut and adds no row.
        if (!c.row) {
            EXPECT_EQ(leftOut, 1u);
            EXPECT_EQ(lists.logbook.RowCount(), 1u); // the totals row alone
            continue;
        }
        EXPECT_EQ(leftOut, 0u);
        ASSERT_EQ(lists.logbook.RowCount(), 2u);
        EXPECT_EQ(Rows(lists.logbook)[0], *c.row);
    }
}

// Blank and whitespace-only lines are not counted in leftOut, but "junk" and "2 x" are, giving 2.
// The 3 MiB line of 'x' is one left-out line, and the flight after it is still read.
TEST(XPlaneLogbook, WholeFilesLineEndsAndWhatIsLeftOut) {
    const std::string flight = "2 230101 KSEA KPAE 2 1.5 0.5 0.2 1.5 N1  C172";
    struct Case {
        const char* name;
        std::string text;
        std::size_t flights;
        std::uint64_t leftOut;
    };
    const Case cases[] = {
        {"LF", std::string(kHead) + flight + "\n" + flight + "\n99\n", 2, 0},
        {"CR LF", "I\r\n1100 Version\r\n" + flight + "\r\n" + flight + "\r\n99\r\n", 2, 0},
        {"A on the first line", "A\n1200 Version\n" + flight + "\n99\n", 1, 0},
        {"no 99 while X-Plane writes", std::string(kHead) + flight, 1, 0},
        {"blank lines and junk", std::string(kHead) + "\n" + flight + "\njunk\n  \n2 x\n99\n", 1,
         2},
        {"no flights", std::string(kHead) + "99\n", 0, 0},
        {"a line longer than a read block",
         std::string(kHead) + std::string(3 << 20, 'x') + "\n" + flight + "\n99\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFile(dir / "x.txt", c.text);
        std::uint64_t leftOut = 0;
        const auto flights = ReadAll(dir / "x.txt", &leftOut);
        EXPECT_EQ(flights.size(), c.flights);
        EXPECT_EQ(leftOut, c.leftOut);
        // Every case's flight line is the same one, so each flight read must have its aircraft and
        // 1.5 hours.
        for (const KeptFlight& f : flights) {
            EXPECT_EQ(f.title, "C172");
            EXPECT_FLOAT_EQ(f.totalHours, 1.5f);
        }
    }
}

// Empty input and binary bytes count as the binary format. Text becomes X-Plane only when its
// second line is a number, a space, then "Version"; any other text gives no format.
TEST(LogbookFormat, TellsTheFormatFromTheFirstBytesAndRefusesOtherText) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<LogbookFormat> format;
    };
    const std::string binary = LogbookWriter().Flight({}).Bytes();
    const Case cases[] = {
        {"FSX", binary, LogbookFormat::FlightSimulatorX},
        {"empty", "", LogbookFormat::FlightSimulatorX},
        {"X-Plane", std::string(kHead) + "99\n", LogbookFormat::XPlane},
        {"X-Plane, CR LF", "I\r\n1200 Version\r\n", LogbookFormat::XPlane},
        {"a text file", "Dear pilot,\nthis is no logbook.\n", std::nullopt},
        {"the version line without its number", "I\nVersion\n", std::nullopt},
        {"a number glued to Version", "I\n1100Version\n", std::nullopt},
        {"binary bytes after text", "I\n1100 Versions\x01\x02", LogbookFormat::FlightSimulatorX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DetectLogbookFormat(c.bytes), c.format);
    }
    // The name says nothing: a logbook.bin of text is refused, an X-Plane
    // logbook named logbook.bin read.
    TempDir dir;
    WriteFile(dir / "logbook.bin", "Dear pilot,\nthis is no logbook.\n");
    LogbookFile file;
    // The refusal names the file's path and gives a fixed reason, whatever the file's extension.
    EXPECT_EQ(file.Open(dir / "logbook.bin"),
              Result(Failed(dir / "logbook.bin", "not a logbook Quillmere can read")));
    WriteFile(dir / "notes.txt", std::string(kHead) + "99\n");
    EXPECT_TRUE(file.Open(dir / "notes.txt"));
    EXPECT_EQ(file.Format(), LogbookFormat::XPlane);
}

// The same flights read from both formats give the same tables, but for
// what X-Plane does not record.
TEST(XPlaneLogbook, PortableFlightsGiveTheTablesOfTheBinaryLogbook) {
    // 2000 generated flights with a fixed seed, so every run compares the same logbook written
    // both as binary records and as X-Plane text.
    GeneratorOptions options;
    options.flights = 2000;
    options.seed = 11;
    options.portable = true;
    options.otherRecords = false;
    const std::vector<FlightToWrite> flights = quill::testing::GenerateFlights(options);
    LogbookWriter binary;
    for (const FlightToWrite& flight : flights)
        binary.Flight(flight);
    TempDir dir;
    const auto fsx = dir.Save(binary);
    WriteFile(dir / "x.txt", quill::testing::XPlaneLogbookText(flights, true, true));

    LogbookLists fromFsx, fromXPlane;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(fsx, fromFsx, summary));
    ASSERT_TRUE(LoadLogbookFile(dir / "x.txt", fromXPlane, summary));
    using enum LogbookColumn;
    // X-Plane lines carry no time, multi-engine time or aircraft column, so those cells are
    // cleared in the binary rows before comparing.
    auto fsxRows = Rows(fromFsx.logbook);
    for (auto& row : fsxRows)
        for (const LogbookColumn unrecorded : {Time, Multi, Aircraft})
            row[Index(unrecorded)].clear();
    EXPECT_EQ(Rows(fromXPlane.logbook), fsxRows);
    EXPECT_EQ(Rows(fromXPlane.planes), Rows(fromFsx.planes));
    EXPECT_EQ(Rows(fromXPlane.airports), Rows(fromFsx.airports));
    // The "Multi" statistic is cleared too, since it adds up the multi-engine time the text never
    // holds.
    auto fsxStatistics = Rows(fromFsx.statistics);
    for (auto& row : fsxStatistics)
        if (row[0] == "Multi")
            row[1].clear();
    EXPECT_EQ(Rows(fromXPlane.statistics), fsxStatistics);
}

// Names keep their characters wherever UTF-8 is written; the plain export
// writes Windows-1252, '?' for what it cannot hold.
TEST(XPlaneLogbook, TextOutsideWindows1252) {
    TempDir dir;
    // The name holds one character that Windows-1252 has and one that it lacks.
    WriteFile(dir / "x.txt", std::string(kHead) + "2 230101 RJTT EDDF 1 1.0 0.0 0.0 1.0 JA01  "
                                                  "B\xC3\xA9luga \xE3\x83\x9C\n99\n");
    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(dir / "x.txt", lists, summary));
    std::string plain;
    const auto plainFile = dir / "planes.csv";
    const auto rfcFile = dir / "rfc.csv";
    // The plain export converts to Windows-1252: the two-byte character becomes the single byte
    // shown, and the one without a mapping becomes '?'. RFC 4180 quoting writes the UTF-8 bytes
    // unchanged, and both use CR LF line ends.
    ASSERT_TRUE(WriteDelimitedList(lists.planes, &plainFile, LastRow::Written, nullptr, ','));
    ASSERT_TRUE(WriteDelimitedList(lists.planes, &rfcFile, LastRow::Written, nullptr, ',',
                                   Quoting::Rfc4180));
    EXPECT_EQ(ReadFile(dir / "planes.csv"), "Plane,Hours\r\nB\xE9luga ?,1.0\r\n");
    EXPECT_EQ(ReadFile(dir / "rfc.csv"), "Plane,Hours\r\nB\xC3\xA9luga \xE3\x83\x9C,1.0\r\n");
    // The clipboard gets the list's own text, which the window decodes.
    (void)WriteDelimitedList(lists.planes, nullptr, LastRow::Written, &plain, ',');
    EXPECT_EQ(plain, "Plane,Hours\r\nB\xC3\xA9luga \xE3\x83\x9C,1.0\r\n");
}
