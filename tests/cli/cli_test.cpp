/*
 * Runs the command-line program in process through the Cli helper, which returns the exit status
 * and what was written to standard output and standard error. SampleLogbook saves a three-flight
 * logbook in a temporary folder. Most tests compare the CSV or text tables read from it against
 * exact strings. The statuses checked are 0 for success, 1 when a logbook cannot be read, found or
 * written out, and 2 for usage errors, whose message is followed by a usage text. One test passes
 * its own LogbookFinder to RunCli to cover runs that name no logbook.
 */
#include "clirun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quill;
using quill::testing::Cli;
using quill::testing::CliRun;
using quill::testing::FlightToWrite;
using quill::testing::LogbookWriter;

namespace {

// The expected tables below are traced from these three flights. The planes are Boeing 737-800
// with 10.0 hours, Mooney Bravo with 9.5 and Piper J-3 Cub with 0.5. KSFO gets two landings (the
// 737's arrival and the Cub's own), KPDX one and KSEA none, and each airport has one take-off.
std::filesystem::path SampleLogbook(const TempDir& dir) {
    LogbookWriter writer;
    writer.Flight(
        {.title = "Mooney Bravo", .departure = "KSEA", .arrival = "KPDX", .totalHours = 9.5f});
    writer.Flight(
        {.title = "Boeing 737-800", .departure = "KPDX", .arrival = "KSFO", .totalHours = 10.0f});
    writer.Flight(
        {.title = "Piper J-3 Cub", .departure = "KSFO", .arrival = "KSFO", .totalHours = 0.5f});
    return dir.Save(writer);
}

} // namespace

TEST(Cli, CsvOfOneTableIsTheExportText) {
    TempDir dir;
    const auto logbook = SampleLogbook(dir).string();
    // The separator replaces the comma between cells, while rows still end in CRLF; without --sort
    // the planes come out in name order.
    CliRun run = Cli({"--table", "planes", "--csv", "--separator", ";", logbook});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "Plane;Hours\r\nBoeing 737-800;10.0\r\nMooney Bravo;9.5\r\nPiper J-3 Cub;0.5\r\n");

    // The equals form of --table is accepted. Sorting by hours descending gives the same order
    // here only because names and hours fall the same way.
    run = Cli({"--table=planes", "--csv", "--sort", "hours:desc", logbook});
    EXPECT_EQ(run.out,
              "Plane,Hours\r\nBoeing 737-800,10.0\r\nMooney Bravo,9.5\r\nPiper J-3 Cub,0.5\r\n");
    // The column name matches whatever its case, so LANDINGS:desc puts KSFO (2) before KPDX (1)
    // and KSEA (0).
    run = Cli({"--table", "airports", "--csv", "--sort", "LANDINGS:desc", logbook});
    EXPECT_EQ(run.out, "Airport,Landings,Take Off\r\nKSFO,2,1\r\nKPDX,1,1\r\nKSEA,0,1\r\n");
    // Every airport has one take-off, so sorting by Take Off ascending leaves them in name order.
    run = Cli({"--table", "airports", "--csv", "--sort", "take off", logbook});
    EXPECT_EQ(run.out, "Airport,Landings,Take Off\r\nKPDX,1,1\r\nKSEA,0,1\r\nKSFO,2,1\r\n");

    // The logbook CSV has no TOTALS row: its four line ends are the header and the three flights.
    run = Cli({"--table", "logbook", "--csv", logbook});
    EXPECT_EQ(run.out.find("TOTALS"), std::string::npos);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
}

TEST(Cli, CsvOfAllTablesWritesTheFourFilesOfExportAll) {
    TempDir dir;
    const auto logbook = SampleLogbook(dir).string();
    // Writing all tables into a folder that does not exist fails with status 1, and the message
    // names logbook.csv.
    const CliRun run = Cli({"--csv", "--output", (dir / "out").string(), logbook});
    EXPECT_EQ(run.status, 1); // the folder does not exist
    EXPECT_NE(run.err.find("logbook.csv"), std::string::npos);

    std::filesystem::create_directory(dir / "out");
    // Once the folder exists, the short form -o writes the logbook, stats, planes and airports CSV
    // files.
    ASSERT_EQ(Cli({"--csv", "-o", (dir / "out").string(), logbook}).status, 0);
    for (const char* name : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / name)) << name;
    // stats.csv starts with its header, Statistics and an empty cell, then Flights,3 for the three
    // sample flights.
    EXPECT_EQ(ReadFile(dir / "out" / "stats.csv").substr(0, 24), "Statistics,\r\nFlights,3\r\n");
    EXPECT_EQ(ReadFile(dir / "out" / "planes.csv"),
              Cli({"--table", "planes", "--csv", logbook}).out);
}

TEST(Cli, DashAsOutputIsStandardOutput) {
    TempDir dir;
    const auto logbook = SampleLogbook(dir).string();
    // For each set of options, adding --output - must give the same non-empty standard output as
    // leaving it out, with nothing on standard error. The empty set writes every table as text.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--table", "planes", "--csv"},
             {"--table", "months", "--csv", "--separator", ";"},
             {"--table", "airports"},
             {},
         }) {
        std::vector<std::string> toStandard = args;
        toStandard.insert(toStandard.end(), {"--output", "-", logbook});
        std::vector<std::string> plain = args;
        plain.push_back(logbook);
        const CliRun dash = Cli(toStandard);
        EXPECT_EQ(dash.status, 0);
        EXPECT_EQ(dash.err, "");
        EXPECT_FALSE(dash.out.empty());
        EXPECT_EQ(dash.out, Cli(plain).out);
    }
    EXPECT_FALSE(std::filesystem::exists("-"));

    // A file named "-" is reached through a folder.
    const std::filesystem::path named = dir / "-";
    // A path ending in - inside a folder is written as a file, and nothing reaches standard
    // output.
    const CliRun file = Cli({"--table", "planes", "--csv", "-o", named.string(), logbook});
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(ReadFile(named), Cli({"--table", "planes", "--csv", logbook}).out);

    // Four files cannot go to one stream.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--csv", "--output", "-", logbook},
             {"--csv", "--table", "all", "--output=-", logbook},
         }) {
        // All four CSV tables, whether chosen by default or by --table all, are refused with
        // status 2 and no output when sent to -.
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with(
            "quillmere-cli: --csv --table all writes four files and needs --output DIR\nusage:"))
            << run.err;
    }
}

TEST(Cli, TextOutputShowsEveryTableUnderItsName) {
    TempDir dir;
    const CliRun run = Cli({SampleLogbook(dir).string()});
    EXPECT_EQ(run.status, 0);
    std::size_t at = 0;
    // Each heading is searched for from where the previous one was found, so the four tables must
    // appear in this order.
    for (const char* heading : {"Logbook\n", "\nStatistics\n", "\nPlanes\n", "\nAirports\n"}) {
        const std::size_t found = run.out.find(heading, at);
        ASSERT_NE(found, std::string::npos) << heading;
        at = found;
    }
    EXPECT_NE(run.out.find("TOTALS"), std::string::npos);
    // 20.0 hours over 3 flights is 6.666..., shown as 6.67 hours and 400 minutes.
    EXPECT_NE(run.out.find("Avg Flight Time  6.67 hours (400 min)"), std::string::npos);
}

TEST(Cli, UsageErrorsAndUnopenableLogbooks) {
    TempDir dir;
    const auto logbook = SampleLogbook(dir).string();
    // Each of these is a usage error: no logbook and no finder, an unknown table, a separator that
    // is refused, a column that cannot be sorted on, and --csv with all tables but no folder. The
    // rest are an unknown option, two logbooks, and --output without its value.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"--table", "flights", logbook},
             {"--separator", "|", logbook},
             {"--sort", "Comment", logbook},
             {"--csv", logbook},
             {"--bogus", logbook},
             {logbook, logbook},
             {"--output"},
         }) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    // A logbook that does not exist is a failure of status 1, not a usage error, and the message
    // carries both the path and the system's reason.
    const CliRun missing = Cli({(dir / "nowhere.bin").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere.bin"), std::string::npos);
    EXPECT_NE(missing.err.find("No such file"), std::string::npos);
    EXPECT_EQ(Cli({"--version"}).status, 0);
    EXPECT_NE(Cli({"--help"}).out.find("--separator"), std::string::npos);
}

// The user's text in a usage error shows its control characters (C0, DEL,
// U+0080 to U+009F, and the bytes 0x80 to 0x9F outside well-formed UTF-8,
// such as a lone 8-bit CSI) as octal escapes of their bytes, so that none of
// it reaches the terminal as a command; other characters stay as they are,
// also those whose UTF-8 holds bytes 0x80 to 0x9F.
TEST(Cli, UsageErrorsShowControlCharactersAsOctalEscapes) {
    TempDir dir;
    const auto logbook = SampleLogbook(dir).string();
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // Each case gives the arguments placed before the logbook and the first line of the expected
    // error, with the control bytes written as escapes.
    for (const Case& c : std::vector<Case>{
             {{"--table", "\x1b]0;x\a"}, "unknown table '\\033]0;x\\007'"},
             {{"--bogus\x7f\r"}, "unknown option --bogus\\177\\015"},
             {{"--from", "\xc2\x9b"
                         "2m\xc2\xa0\xc3\xa9"},
              "--from needs a date YYYY-MM-DD, not '\\302\\2332m\xc2\xa0\xc3\xa9'"},
             {{"--table", "\x9b"
                          "2j\xe2\x80\x9c\xf0\x9f\x98\x80"},
              "unknown table '\\2332j\xe2\x80\x9c\xf0\x9f\x98\x80'"},
             // Cut short, overlong, a surrogate: no UTF-8, so their bytes
             // 0x80 to 0x9F are controls.
             {{"--table", "\xe2\x9bx\xe0\x9b\x80\xed\xa0\x80\x85"},
              "unknown table '\xe2\\233x\xe0\\233\\200\xed\xa0\\200\\205'"},
             {{"--sort", "x\xc2\x80\xc2\x9f\xc2"},
              "unknown sort column 'x\\302\\200\\302\\237\xc2' (Plane, Hours, Airport, "
              "Landings or Take Off)"},
         }) {
        std::vector<std::string> args = c.args;
        args.push_back(logbook);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2);
        // Only the first line is compared; the usage text after it is not.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "quillmere-cli: " + c.firstLine);
    }
}

// --sort names a column of a table that is written: planes (Plane, Hours)
// or airports (Airport, Landings, Take Off), both with all four tables.
TEST(Cli, SortColumnsBelongToATableWritten) {
    TempDir dir;
    const auto logbook = SampleLogbook(dir).string();
    struct Case {
        std::vector<std::string> args;
        std::string error; // empty: accepted
    };
    // The message spells the column as its table does, whatever was typed, so hours becomes Hours.
    // Months and years have no sortable column. All tables, or no --table, accept any known
    // column.
    for (const Case& c : std::vector<Case>{
             {{"--sort", "hours", "--table", "stats"},
              "--sort Hours applies to the planes table, not to stats"},
             {{"--sort", "Take Off", "--table", "planes"},
              "--sort Take Off applies to the airports table, not to planes"},
             {{"--sort", "plane", "--table", "logbook", "--csv"},
              "--sort Plane applies to the planes table, not to logbook"},
             {{"--table", "airports", "--sort", "Hours:desc"},
              "--sort Hours applies to the planes table, not to airports"},
             {{"--sort", "hours", "--table", "months"},
              "--sort applies to the planes and airports tables, not to months or years"},
             {{"--sort", "hours:desc", "--table", "planes"}, ""},
             {{"--sort", "LANDINGS", "--table", "airports", "--csv"}, ""},
             {{"--sort", "take off", "--table", "all"}, ""},
             {{"--sort", "plane"}, ""},
         }) {
        std::vector<std::string> args = c.args;
        args.push_back(logbook);
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        const CliRun run = Cli(args);
        if (c.error.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "quillmere-cli: " + c.error);
            // A refused sort writes nothing to standard output.
            EXPECT_EQ(run.out, "");
        }
    }
}

TEST(Cli, WithoutALogbookTheFinderIsAskedAndItsPlacesAreListed) {
    TempDir dir;
    const auto logbook = SampleLogbook(dir);
    int searches = 0;
    std::optional<std::filesystem::path> answer = logbook;
    // The finder counts its calls, reports two places as searched, and returns whatever answer
    // holds at the time of the call.
    const LogbookFinder finder = [&](std::vector<std::filesystem::path>* searched) {
        ++searches;
        searched->push_back(dir / "first place");
        searched->push_back(dir / "second place");
        return answer;
    };
    const auto run = [&](std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = RunCli(args, out, err, finder);
        return CliRun{status, out.str(), err.str()};
    };

    CliRun found = run({"--table", "planes", "--csv"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, Cli({"--table", "planes", "--csv", logbook.string()}).out);
    // Naming no logbook asks the finder exactly once, and its answer is read as if it had been
    // named.
    EXPECT_EQ(searches, 1);

    // A named logbook, --help, --version and usage errors search nowhere.
    run({"--table", "planes", logbook.string()});
    run({"--help"});
    run({"--version"});
    EXPECT_EQ(run({"--table", "nope"}).status, 2);
    // There is still one search, because none of the four runs above consulted the finder, not
    // even the usage error of an unknown table.
    EXPECT_EQ(searches, 1);

    // With no answer, the run fails with status 1 and lists each place the finder reported, in
    // order, each indented by two spaces.
    answer.reset();
    const CliRun none = run({});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "quillmere-cli: no logbook given and none found; looked in:\n  " +
                            (dir / "first place").string() + "\n  " +
                            (dir / "second place").string() + "\n");

    // Without a finder a logbook must be named.
    const CliRun unnamed = Cli({"--table", "planes"});
    EXPECT_EQ(unnamed.status, 2);
    EXPECT_NE(unnamed.err.find("no logbook given"), std::string::npos);
}

// Columns are padded to at most 40 characters: one flight with thousands of
// landing entries makes its own line long, not every line of the table, and
// no cell is cut.
TEST(Cli, ALongCellShiftsItsRowInsteadOfWideningTheColumn) {
    TempDir dir;
    LogbookWriter writer;
    FlightToWrite many;
    many.title = "Cub";
    // 3000 landings of about seven characters each make one landings cell over 20000 characters
    // long.
    many.landings = std::vector<quill::testing::LandingToWrite>(3000, {"KSEA", 1});
    writer.Flight(many);
    FlightToWrite plain;
    plain.title = std::string(60, 'P');
    for (int i = 0; i < 200; ++i)
        writer.Flight(plain);
    const std::string logbook = dir.Save(writer).string();

    const CliRun text = Cli({"--table", "planes", logbook});
    // The header pads Plane, which is five characters, to the 40-character limit and adds a
    // two-space gap: 37 spaces before Hours.
    EXPECT_NE(text.out.find("Plane" + std::string(40 - 5 + 2, ' ') + "Hours\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(std::string(60, 'P') + "  "), std::string::npos);

    const CliRun csv = Cli({"--csv", "--table", "logbook", logbook});
    const CliRun table = Cli({"--table", "logbook", logbook});
    ASSERT_EQ(table.status, 0);
    // The text table stays under three times the CSV's size. That would not hold if all 201 rows
    // were padded to the width of the 20000-character landings cell.
    EXPECT_LT(table.out.size(), 3 * csv.out.size());
    std::size_t longLines = 0;
    // Counts the lines longer than 1000 characters; only the row with 3000 landings should be one.
    for (std::size_t at = 0, end; (end = table.out.find('\n', at)) != std::string::npos;
         at = end + 1)
        longLines += end - at > 1000;
    EXPECT_EQ(longLines, 1u);
}

// An X-Plane logbook's lines that are not flights are left out and counted,
// whatever the output; text that is no logbook is refused.
TEST(Cli, XPlaneLinesLeftOutAreCountedAndOtherTextRefused) {
    TempDir dir;
    const auto logbook = dir / "X-Plane Pilot.txt";
    WriteFile(logbook,
              "I\n1100 Version\n2 230101 KSEA KPAE 1 1.0 0.0 0.0 1.0 N1  C172\n"
              "2 Date From To\nnoise\n2 230102 KPAE KSEA 1 1.0 0.0 0.0 1.0 N1  C172\n99\n");
    const std::string leftOut =
        "quillmere-cli: " + logbook.string() + ": 2 lines are not flights and were left out.\n";
    const std::vector<std::vector<std::string>> commands = {
        {},
        {"--table", "planes"},
        {"--table", "months"},
        {"--csv", "--table", "logbook"},
        {"--csv", "--rfc4180", "--table", "airports"},
        {"--csv", "--output", (dir / "all").string()},
        {"--workbook", (dir / "w.xlsx").string()},
    };
    std::filesystem::create_directories(dir / "all");
    // Every kind of output (text, CSV of one table or of all, and the workbook) succeeds and
    // writes the same single notice to standard error.
    for (std::vector<std::string> args : commands) {
        args.push_back(logbook.string());
        const CliRun run = Cli(args);
        SCOPED_TRACE(args.front());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, leftOut);
    }
    WriteFile(dir / "one.txt", "I\n1100 Version\nnoise\n");
    EXPECT_EQ(Cli({(dir / "one.txt").string()}).err,
              "quillmere-cli: " + (dir / "one.txt").string() +
                  ": 1 line is not a flight and was left out.\n");

    // Text that is no logbook is refused with status 1 and writes nothing to standard output.
    WriteFile(dir / "notes.txt", "Dear pilot,\nthis is no logbook.\n");
    const CliRun refused = Cli({(dir / "notes.txt").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "quillmere-cli: cannot open " + (dir / "notes.txt").string() +
                               ": not a logbook Quillmere can read\n");
    EXPECT_EQ(refused.out, "");
}
