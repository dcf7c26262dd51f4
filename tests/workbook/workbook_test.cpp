// The workbook and the RFC 4180 export of quillmere-cli, read back by real
// readers: openpyxl compares every cell with the CSV export of the same
// logbook (readback.py), Python's csv module reads the RFC 4180 files.
#include "clirun.h"
#include "testfiles.h"
#include "workbook/sheetwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using quill::testing::Cli;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

// Fixed interpreter path, used both to probe for openpyxl and to run the read-back script.
constexpr const char* kPython = "/usr/bin/python3";

// Table names passed to --table; each is exported in both CSV forms.
const std::vector<std::string> kTables = {"logbook",  "stats",  "planes",
                                          "airports", "months", "years"};

// Every damage the issue names: hours that are not numbers, a month 13, a
// minute 75, control characters, _x0041_ and every byte from 0x80 up in
// titles, text that XML must escape.
LogbookWriter DamagedLogbook() {
    LogbookWriter writer;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Non-finite hours of both signs, whose text is not a valid number.
    writer.Flight({.title = "NaN hours", .totalHours = nan, .nightHours = nan});
    writer.Flight({.title = "Infinite", .totalHours = infinity, .instrumentHours = -infinity});
    // Dates DateValue refuses (month 13, 30 February, before March 1900, year 10000, all zero),
    // next to 1 March 1900, which it accepts.
    writer.Flight(quill::testing::Dated(2009, 13, 5, {.title = "Month 13"}));
    writer.Flight(quill::testing::Dated(2009, 2, 30, {.title = "30 February"}));
    writer.Flight(quill::testing::Dated(1900, 2, 28, {.title = "Before March 1900"}));
    writer.Flight(quill::testing::Dated(1900, 3, 1, {.title = "1 March 1900"}));
    writer.Flight(quill::testing::Dated(10000, 1, 1, {.title = "Year 10000"}));
    writer.Flight(quill::testing::Dated(0, 0, 0, {.title = "Zero date"}));
    // Times TimeValue refuses, then 23:59 with 0.7 hours, a valid time and a two-decimal number.
    writer.Flight({.title = "Minute 75", .hour = 10, .minute = 75});
    writer.Flight({.title = "Hour 24", .hour = 24, .minute = 0});
    writer.Flight({.title = "Late", .hour = 23, .minute = 59, .totalHours = 0.7f});
    // Control bytes in the title, and a comment holding quotes and a semicolon, which the
    // semicolon-separated run must quote.
    writer.Flight({.title = std::string("Tab\there, line\nbreak, CR\rand \x01\x02\x1F end"),
                   .comment = std::string("bell \x07, escape \x1B, \"quoted\", semi;colon")});
    // Strings shaped like the _xHHHH_ escape, well-formed and not, must come back as written. The
    // registration needs XML escaping, and the comment keeps its outer spaces.
    writer.Flight({.title = "_x0041_ stays _X0041_ and _x00G1_ and _x004",
                   .registration = "<&>",
                   .comment = std::string("  leading and trailing  ")});
    // All 128 bytes from 0x80 to 0xFF. The first 64 go in one title, the rest in the next title,
    // and the whole run goes in a comment.
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        high += static_cast<char>(byte);
    writer.Flight(
        {.title = high.substr(0, 64), .registration = "\x80\x81\x8D\x8F\x90\x9D", .comment = high});
    // Landing airports with a control byte and with a comma, the separator of most cases.
    writer.Flight({.title = high.substr(64),
                   .landings = std::vector<LandingToWrite>{{"\xC9GL\x01", 2}, {"K,SE", 1}}});
    // Text fields whose content reads as a number, so the read-back compares them with the CSV
    // exactly as they stand.
    writer.Flight({.title = "747", .registration = "1.5", .departure = "0.70", .arrival = "12"});
    return writer;
}

// One read-back run: a name for the test, a function that makes the logbook inside the test's
// temporary folder, and the CSV separator.
struct Case {
    const char* name;
    std::function<std::filesystem::path(const TempDir&)> logbook;
    const char* separator;
};

// Lets gtest print a parameter by its name rather than by its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::filesystem::path SampleLogbook(const TempDir&) {
    return QUILL_SAMPLE_LOGBOOK;
}

// A fixed seed keeps the 2000 generated flights the same on every run.
std::filesystem::path GeneratedLogbook(const TempDir& dir) {
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 2000, .seed = 19});
    return dir.Save(writer);
}

std::filesystem::path Damaged(const TempDir& dir) {
    return dir.Save(DamagedLogbook());
}

// X-Plane's logbook records no time of day: those cells stay empty. Its
// names are UTF-8 (within Windows-1252 here, which the plain export holds).
std::filesystem::path XPlaneLogbook(const TempDir& dir) {
    // A header line "I", a version line, one line per flight beginning with 2, and "99" to end, in
    // the layout XPlaneLogbookText writes.
    const std::filesystem::path path = dir / "X-Plane Pilot.txt";
    WriteFile(path, "I\n1100 Version\n"
                    "2 230101 KSEA KPAE 1 1.2 0.3 0.0 0.0 N123AB  Cessna 172SP\n"
                    "2 231231 KPAE KSEA 2 0.7 0.0 0.4 0.7 N123AB  Cessna 172SP\n"
                    "2 240229 KSEA KBFI 0 0.5 0.0 0.0 0.0 Baron 58\n"
                    "2 240301 RJTT RJAA 1 1.5 0.5 0.0 1.5 JA01  Caf\xC3\xA9 \xE2\x82\xAC\n99\n");
    return path;
}

std::filesystem::path EmptyLogbook(const TempDir& dir) {
    return dir.Save(LogbookWriter());
}

// The two damaged runs differ only in separator, so quoting is read back for both comma and
// semicolon. The empty logbook checks a workbook and tables with no flights.
const Case kCases[] = {
    {"sample", SampleLogbook, ","}, {"generated", GeneratedLogbook, ","},
    {"damaged", Damaged, ","},      {"damaged_semicolon", Damaged, ";"},
    {"empty", EmptyLogbook, ";"},   {"xplane", XPlaneLogbook, ","},
};

// The six tables of logbook as CSV, RFC 4180 and ordinary, into folder.
void ExportTables(const std::filesystem::path& logbook, const std::filesystem::path& folder,
                  const std::string& separator) {
    // Twelve CLI runs: each table once with --rfc4180 into <table>.csv and once without into
    // <table>.plain.csv.
    for (const std::string& table : kTables) {
        for (const bool rfc : {true, false}) {
            std::vector<std::string> args = {"--csv",       "--table", table,
                                             "--separator", separator, "--output"};
            args.push_back((folder / (table + (rfc ? ".csv" : ".plain.csv"))).string());
            if (rfc)
                args.push_back("--rfc4180");
            args.push_back(logbook.string());
            const auto run = Cli(args);
            // The ASSERT returns only from this helper, but its failure still fails the test.
            ASSERT_EQ(run.status, 0) << table << ": " << run.err;
        }
    }
}

int ReadBack(const std::filesystem::path& workbook, const std::filesystem::path& folder,
             const std::string& separator) {
    // The paths and the separator reach the script inside single quotes, so spaces in the
    // temporary path do not split them.
    const std::string command = std::string(kPython) + " " QUILL_READBACK_SCRIPT " '" +
                                workbook.string() + "' '" + folder.string() + "' '" + separator +
                                "'";
    // The result is zero only when the script exits with success, which the test requires.
    return std::system(command.c_str());
}

bool HaveOpenpyxl() {
    const std::string command = std::string(kPython) + " -c 'import openpyxl' 2>/dev/null";
    // A failed import means openpyxl is absent. Its error output is discarded.
    return std::system(command.c_str()) == 0;
}

class WorkbookReadBack : public ::testing::TestWithParam<Case> {};

TEST_P(WorkbookReadBack, EveryCellMatchesTheCsvExport) {
    // Without openpyxl the workbook cannot be read back, so the test is skipped rather than
    // failed.
    if (!HaveOpenpyxl())
        GTEST_SKIP() << "python3-openpyxl is not installed (./dev deps installs it)";
    TempDir dir;
    const std::filesystem::path logbook = GetParam().logbook(dir);
    const std::string separator = GetParam().separator;
    const auto folder = dir / "csv";
    std::filesystem::create_directory(folder);
    // The CSV files are made before the workbook, from the same logbook and separator, and serve
    // as the expected values.
    ExportTables(logbook, folder, separator);
    const auto workbook = dir / "logbook.xlsx";
    const auto run = Cli({"--workbook", workbook.string(), logbook.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // A workbook run must print nothing on standard error, even for the damaged logbook.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBack(workbook, folder, separator), 0);
}

// Each case's name becomes the test suffix, as in
// Logbooks/WorkbookReadBack.EveryCellMatchesTheCsvExport/damaged.
INSTANTIATE_TEST_SUITE_P(Logbooks, WorkbookReadBack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkbookOptions, CombineOnlyWithTheRangeTheSortAndTheLogbook) {
    TempDir dir;
    const auto logbook = dir.Save(DamagedLogbook());
    const auto book = (dir / "book.xlsx").string();
    // Each combination must be refused with status 2 and a usage message. --workbook takes no
    // table, separator, output, report, names or CSV options and no "-" or empty path, and
    // --rfc4180 is refused without --csv.
    const std::vector<std::vector<std::string>> refused = {
        {"--workbook", book, "--csv"},
        {"--workbook", book, "--table", "planes"},
        {"--workbook", book, "--separator", ";"},
        {"--workbook", book, "--output", (dir / "x").string()},
        {"--workbook", book, "--report", (dir / "r.html").string()},
        {"--workbook", book, "--names"},
        {"--workbook", book, "--csv", "--rfc4180"},
        {"--workbook", book, "--table", "all"},
        {"--workbook", "-"},
        {"--workbook", ""},
        {"--rfc4180", "--table", "planes"},
        {"--rfc4180"},
    };
    for (std::vector<std::string> args : refused) {
        // The logbook is appended, so each command differs from a valid one only in its options.
        args.push_back(logbook.string());
        const auto run = Cli(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1];
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    // No refused run may create the workbook file.
    EXPECT_FALSE(std::filesystem::exists(book));
    // A date range and a sort are the options shown to combine with --workbook.
    const auto run = Cli({"--workbook", book, "--from", "2008-01-01", "--to", "2008-12-31",
                          "--sort", "hours:desc", logbook.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(book));
}

// The export of all tables with --rfc4180 writes each file as the export of
// that one table does.
TEST(Rfc4180Export, AllTablesAsEachAlone) {
    TempDir dir;
    const auto logbook = dir.Save(DamagedLogbook());
    const auto folder = dir / "all";
    std::filesystem::create_directory(folder);
    // Without --table, the export writes one file per table into the --output folder.
    const auto all = Cli(
        {"--csv", "--rfc4180", "--separator", ";", "--output", folder.string(), logbook.string()});
    ASSERT_EQ(all.status, 0) << all.err;
    // Only these four tables are compared. Each single-table run writes to standard output.
    for (const std::string table : {"logbook", "stats", "planes", "airports"}) {
        const auto one =
            Cli({"--csv", "--rfc4180", "--separator", ";", "--table", table, logbook.string()});
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(ReadFile(folder / (table + ".csv")), one.out) << table;
    }
    // The comment holds the separator and quotes, so RFC 4180 encloses the field in quotes and
    // doubles each inner quote.
    EXPECT_NE(ReadFile(folder / "logbook.csv")
                  .find("\"bell \x07, escape \x1B, \"\"quoted\"\", semi;colon\""),
              std::string::npos);
}

// More flights than a sheet holds: refused before the file is made, an older
// one kept, no temporary file left.
TEST(WorkbookLimit, TooManyFlightsCreateAndReplaceNothing) {
    TempDir dir;
    LogbookWriter writer;
    // One flight record repeated kMaxSheetRows times. With the header row, the sheet would need
    // one row more than kMaxSheetRows.
    const std::string body = quill::testing::FlightBody({.title = "C", .registration = ""});
    for (std::size_t i = 0; i < quill::kMaxSheetRows; ++i)
        writer.Record(5, body);
    const auto logbook = dir.Save(writer);
    const auto book = dir / "book.xlsx";
    auto run = Cli({"--workbook", book.string(), logbook.string()});
    EXPECT_EQ(run.status, 1);
    // The message names the row limit and points to --from for narrowing the range.
    EXPECT_NE(run.err.find("1048576 rows"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--from"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(book));

    // An existing file at the workbook path must survive a refused run byte for byte.
    WriteFile(book, "older workbook");
    run = Cli({"--workbook", book.string(), logbook.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(book), "older workbook");
    // Only the older workbook and the logbook remain, so the refused run left no temporary file
    // beside them.
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"book.xlsx", "logbook.bin"}));

    // One flight fewer fits, its header row included.
    const auto fits = dir.Save(
        LogbookWriter().Raw(writer.Bytes().substr(0, writer.Bytes().size() - body.size() - 4)),
        "fits.bin");
    // fits.bin holds the same bytes minus the last body and four more bytes, which the test counts
    // as one flight. The header plus kMaxSheetRows - 1 flights then fill the sheet exactly, and
    // this run replaces the older workbook.
    run = Cli({"--workbook", book.string(), "--to", "9999-12-31", fits.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadFile(book), "older workbook");
}

TEST(WorkbookFile, NeverWrittenOverTheLogbook) {
    TempDir dir;
    const auto logbook = dir.Save(DamagedLogbook());
    const std::string before = ReadFile(logbook);
    // The workbook path and the logbook path are the same file. The run fails with status 1, and
    // the logbook keeps its bytes.
    const auto run = Cli({"--workbook", logbook.string(), logbook.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(ReadFile(logbook), before);
}

} // namespace
