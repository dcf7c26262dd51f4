// quillmere-cli's months and years tables and its date range.
#include "clirun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quill;
using quill::testing::Cli;
using quill::testing::CliRun;
using quill::testing::Dated;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

// Flights around a year's end, not in date order, each with its own plane
// and airports so that every table changes with the range.
std::vector<FlightToWrite> Flights() {
    // The flight at index 4 is dated month 13, which the tables keep as 2008-13 between 2008-12
    // and 2009-01; the flight at index 5 has no arrival.
    return {Dated(2008, 12, 30,
                  {.title = "Cub", .departure = "KSFO", .arrival = "KSFO", .totalHours = 0.5f}),
            Dated(2009, 1, 2,
                  {.title = "Mooney", .departure = "KPDX", .arrival = "KSEA", .totalHours = 2.0f}),
            Dated(2009, 1, 1,
                  {.title = "Beaver",
                   .departure = "CYVR",
                   .arrival = "CYYJ",
                   .totalHours = 1.25f,
                   .nightHours = 0.75f,
                   .flags = 0x40,
                   .landings = std::vector<LandingToWrite>{{"CBC7", 3}},
                   .comment = "touch and go"}),
            Dated(2008, 12, 31,
                  {.title = "Cub", .departure = "KSFO", .arrival = "KOAK", .totalHours = 0.7f}),
            Dated(2008, 13, 1,
                  {.title = "Odd", .departure = "XXXX", .arrival = "YYYY", .totalHours = 3.0f}),
            Dated(2009, 1, 1,
                  {.title = "Beaver", .departure = "CYYJ", .arrival = "", .totalHours = 0.1f})};
}

std::filesystem::path Save(const TempDir& dir, const std::vector<FlightToWrite>& flights,
                           const std::string& name) {
    LogbookWriter writer;
    // The full and the kept logbooks both start with the same non-flight record, so their outputs
    // can differ only by flights.
    writer.Record(9, "not a flight");
    for (const FlightToWrite& flight : flights)
        writer.Flight(flight);
    return dir.Save(writer, name);
}

// args is taken by value, so the caller's list stays as it was and the result has more appended.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

TEST(CliPeriods, MonthsAndYearsAsDelimitedTextAndAsText) {
    TempDir dir;
    const auto logbook = Save(dir, Flights(), "logbook.bin").string();
    // 2009-01: 2.0 + 1.25 + 0.1f summed in double precision is just above 3.35
    // (the float nearest 0.1 is a little more); a float sum fell just below.
    CliRun run = Cli({"--table", "months", "--csv", "--separator", ";", logbook});
    EXPECT_EQ(run.status, 0);
    // 2008-12 has two flights, 0.5 + 0.7 = 1.2 hours, and two landings. 2009-01 counts five
    // landings: one at KSEA, one at CYYJ plus three at CBC7, and none for the flight without an
    // arrival.
    EXPECT_EQ(run.out, "Month;Flights;Hours;Day;Night;IFR;Multi;Landings\r\n"
                       "2008-12;2;1.2;1.2;0.0;0.0;0.0;2\r\n"
                       "2008-13;1;3.0;3.0;0.0;0.0;0.0;1\r\n"
                       "2009-01;3;3.4;2.6;0.8;0.0;1.2;5\r\n");
    // The table name matches in any case and also through --table=; without --separator the
    // separator is a comma.
    run = Cli({"--table=YEARS", "--csv", logbook});
    // 2008 joins 2008-12 and 2008-13: three flights and 1.2 + 3.0 = 4.2 hours.
    EXPECT_EQ(run.out, "Year,Flights,Hours,Day,Night,IFR,Multi,Landings\r\n"
                       "2008,3,4.2,4.2,0.0,0.0,0.0,3\r\n"
                       "2009,3,3.4,2.6,0.8,0.0,1.2,5\r\n");

    run = Cli({"--table", "years", logbook});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Years\n"
                       "Year  Flights  Hours  Day  Night  IFR  Multi  Landings\n"
                       "2008  3        4.2    4.2  0.0    0.0  0.0    3\n"
                       "2009  3        3.4    2.6  0.8    0.0  1.2    5\n");

    // --output names the file; "all" still means the four tables.
    ASSERT_EQ(Cli({"--table", "months", "--csv", "-o", (dir / "m.csv").string(), logbook}).status,
              0);
    EXPECT_EQ(ReadFile(dir / "m.csv"), Cli({"--table", "months", "--csv", logbook}).out);
    run = Cli({"--table", "all", logbook});
    EXPECT_EQ(run.out.find("Months"), std::string::npos);
    // "all" gives the same output as no --table at all, with neither months nor years in it.
    EXPECT_EQ(run.out, Cli({logbook}).out);
}

TEST(CliPeriods, ARangeGivesWhatALogbookOfTheKeptFlightsAloneGives) {
    // Each case pairs a range with the flights inside it, both ends included. 2008-12-31 to
    // 2009-01-01 keeps flights 3, 2 and 5 and also the month-13 flight 4, which falls after
    // December 31 and before January 1. A range whose start is after its end keeps nothing.
    const struct {
        std::vector<std::string> range;
        std::vector<std::size_t> kept; // indices into Flights()
    } cases[] = {
        {{"--from", "2008-12-31", "--to", "2009-01-01"}, {2, 3, 4, 5}}, // month 13 too
        {{"--from", "2009-01-01"}, {1, 2, 5}},
        {{"--to=2008-12-31"}, {0, 3}},
        {{"--from", "2008-13-01", "--to", "2008-13-01"}, {4}},
        {{"--from", "2009-01-02", "--to", "2008-12-30"}, {}},
    };
    const std::vector<FlightToWrite> flights = Flights();
    for (const auto& c : cases) {
        // The trace shows the first option and its value, or only the option when it is given as
        // --to=.
        SCOPED_TRACE(c.range[0] + " " + (c.range.size() > 1 ? c.range[1] : ""));
        // A fresh folder for each case, so files from the previous range do not carry over.
        TempDir dir;
        const auto all = Save(dir, flights, "all.bin").string();
        std::vector<FlightToWrite> keptFlights;
        for (std::size_t i : c.kept)
            keptFlights.push_back(flights[i]);
        const auto kept = Save(dir, keptFlights, "kept.bin").string();

        // Each output form, with the range inserted before the logbook path, must match the same
        // form run over a logbook of the kept flights alone, status included.
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {},
                 {"--table", "logbook"},
                 {"--table", "stats", "--csv"},
                 {"--table", "planes", "--csv", "--sort", "hours:desc"},
                 {"--table", "airports", "--csv", "--separator", ";"},
                 {"--table", "logbook", "--csv"},
                 {"--table", "months", "--csv"},
                 {"--table", "years"},
             }) {
            const CliRun filtered = Cli(With(With(args, c.range), {all}));
            const CliRun alone = Cli(With(args, {kept}));
            EXPECT_EQ(filtered.status, alone.status);
            EXPECT_EQ(filtered.out, alone.out);
        }

        // The streamed export of all tables, into folders of their own.
        std::filesystem::create_directory(dir / "filtered");
        std::filesystem::create_directory(dir / "alone");
        ASSERT_EQ(Cli(With({"--csv", "-o", (dir / "filtered").string(), all}, c.range)).status, 0);
        // This export of the kept flights is the expected side of the file comparison below.
        Cli({"--csv", "-o", (dir / "alone").string(), kept});
        // Where the kept flights leave a table empty, both write its title line.
        for (const char* name : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
            EXPECT_EQ(ReadFile(dir / "filtered" / name), ReadFile(dir / "alone" / name)) << name;
        if (c.kept.empty()) {
            EXPECT_EQ(ReadFile(dir / "alone" / "planes.csv"), "Plane,Hours\r\n");
        }
    }
}

TEST(CliPeriods, AnExportOfAllWritesEveryTableEvenEmpty) {
    TempDir dir;
    const auto logbook = Save(dir, Flights(), "logbook.bin").string();
    const auto out = dir / "out";
    std::filesystem::create_directory(out);
    // Files from an earlier export are written first; each one must be overwritten, not left as it
    // was.
    for (const char* name : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
        WriteFile(out / name, "from an earlier range\r\n");

    const CliRun run =
        Cli({"--csv", "--separator", ";", "-o", out.string(), "--from", "2030-01-01", logbook});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(out / "logbook.csv"),
              "Date;Time;Plane;Imm;From;To;Total;Day;Night;IFR;Multi;Aircraft;Landings;Count;"
              "Comment\r\n");
    EXPECT_EQ(ReadFile(out / "planes.csv"), "Plane;Hours\r\n");
    EXPECT_EQ(ReadFile(out / "airports.csv"), "Airport;Landings;Take Off\r\n");
    // Only the first 24 bytes are compared: the title line and the zero flight count.
    EXPECT_EQ(ReadFile(out / "stats.csv").substr(0, 24), "Statistics;\r\nFlights;0\r\n");

    // Without a range too: a logbook without flights replaces every file, so
    // the folder never mixes its lists with an older logbook's.
    for (const char* name : {"planes.csv", "airports.csv"})
        WriteFile(out / name, "from another logbook\r\n");
    // A logbook with one non-flight record and no flights.
    const auto empty = dir.Save(LogbookWriter().Record(9, "x"), "empty.bin").string();
    const CliRun unfiltered = Cli({"--csv", "-o", out.string(), empty});
    EXPECT_EQ(unfiltered.status, 0);
    EXPECT_EQ(unfiltered.err, "");
    EXPECT_EQ(ReadFile(out / "planes.csv"), "Plane,Hours\r\n");
    EXPECT_EQ(ReadFile(out / "airports.csv"), "Airport,Landings,Take Off\r\n");
}

TEST(CliPeriods, AnEmptyPeriodTableWritesNothingAndSaysSo) {
    TempDir dir;
    const auto logbook = Save(dir, Flights(), "logbook.bin").string();
    WriteFile(dir / "m.csv", "older");
    // The Months table is empty in this range, so the existing file is left as it was, the message
    // goes to standard error, and the status is still 0.
    const CliRun run = Cli({"--table", "months", "--csv", "-o", (dir / "m.csv").string(), "--to",
                            "2001-01-01", logbook});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quillmere-cli: nothing written, the Months table is empty\n");
    EXPECT_EQ(ReadFile(dir / "m.csv"), "older");
    // A missing logbook gives status 1 and a message naming the file.
    const CliRun missing = Cli({"--table", "years", (dir / "nowhere.bin").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere.bin"), std::string::npos);
}

TEST(CliPeriods, UsageErrors) {
    TempDir dir;
    const auto logbook = Save(dir, Flights(), "logbook.bin").string();
    // Dates must be a full yyyy-mm-dd. An option without its value, --sort on the months or years
    // table, and an unknown table are all usage errors.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--from", "2008-1-01", logbook},
             {"--to", "20080101", logbook},
             {"--from", "2008-01-01T", logbook},
             {"--to=", logbook},
             {"--from", "yyyy-mm-dd", logbook},
             {logbook, "--to"},
             {"--table", "months", "--sort", "hours", logbook},
             {"--sort", "plane", "--table", "years", "--csv", logbook},
             {"--table", "weeks", logbook},
         }) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1];
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}
