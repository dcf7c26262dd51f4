// --names: the airports table with the bundled names, in the text output and
// both CSV forms, and where it is a usage error.
#include "clirun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

using namespace quill;
using quill::testing::Cli;
using quill::testing::CliRun;
using quill::testing::LogbookWriter;

namespace {

// Known codes in any case, one with a non-ASCII name, and codes the bundled
// table does not hold.
std::filesystem::path NamesLogbook(const TempDir& dir) {
    // KLAX, BITE and S43 each get a landing and a take-off, ksea only a take-off and KSE only a
    // landing; lowercase ksea must still find its name.
    LogbookWriter writer;
    writer.Flight({.title = "Cub", .departure = "ksea", .arrival = "KLAX", .totalHours = 2});
    writer.Flight({.title = "Cub", .departure = "KLAX", .arrival = "BITE", .totalHours = 9});
    writer.Flight({.title = "Cub", .departure = "BITE", .arrival = "S43", .totalHours = 9});
    writer.Flight({.title = "Cub", .departure = "S43", .arrival = "KSE", .totalHours = 1});
    return dir.Save(writer);
}

TEST(CliNames, CsvAddsNameCityAndCountryInTheListsCodePage) {
    TempDir dir;
    const std::string logbook = NamesLogbook(dir).string();
    const CliRun run =
        Cli({"--table", "airports", "--csv", "--separator", ";", "--names", logbook});
    EXPECT_EQ(run.status, 0) << run.err;
    // Rows come in byte order of the code as written, so uppercase comes before lowercase and ksea
    // is last. Codes without a bundled entry get three empty fields. The name's first letter is a
    // single code page byte here.
    EXPECT_EQ(run.out, "Airport;Landings;Take Off;Name;City;Country\r\n"
                       "BITE;1;1;\xDEingeyri Airport;\xDEingeyri;IS\r\n"
                       "KLAX;1;1;Los Angeles International Airport;Los Angeles;US\r\n"
                       "KSE;1;0;;;\r\n"
                       "S43;1;1;;;\r\n"
                       "ksea;0;1;Seattle Tacoma International Airport;Seattle;US\r\n");

    // Sorted by the list's own columns first, then named.
    const CliRun sorted =
        Cli({"--table=airports", "--csv", "--names", "--sort", "take off:asc", logbook});
    // Only the header and the first row are compared, up to the second line break: KSE, the one
    // airport without a take-off, sorts first in ascending order.
    EXPECT_EQ(sorted.out.substr(0, sorted.out.find("\r\n", sorted.out.find("\r\n") + 2)),
              "Airport,Landings,Take Off,Name,City,Country\r\nKSE,1,0,,,");
}

// The names are UTF-8 in the data and stay so in the RFC 4180 export (the
// codes decoded from Windows-1252 beside them); the plain CSV has the code
// page's bytes.
TEST(CliNames, Rfc4180WritesTheNamesAsUtf8) {
    TempDir dir;
    LogbookWriter writer;
    writer.Flight({.title = "Cub", .departure = "EDGW", .arrival = "BITE", .totalHours = 2});
    // A code page byte in the departure code; the RFC 4180 output below writes it as two UTF-8
    // bytes.
    writer.Flight({.title = "Cub", .departure = "\xC9GLL", .arrival = "S43", .totalHours = 1});
    const std::string logbook = dir.Save(writer).string();
    const CliRun rfc =
        Cli({"--table", "airports", "--csv", "--rfc4180", "--names", "--sort", "airport", logbook});
    EXPECT_EQ(rfc.status, 0) << rfc.err;
    // Sorted by airport, the code beginning with the byte above 0x7F sorts after S43, and BITE has
    // two UTF-8 bytes where the plain CSV has one.
    EXPECT_EQ(rfc.out,
              "Airport,Landings,Take Off,Name,City,Country\r\n"
              "BITE,1,0,\xC3\x9Eingeyri Airport,\xC3\x9Eingeyri,IS\r\n"
              "EDGW,0,1,Wolfhagen \xE2\x80\x9EGraner Berg\xE2\x80\x9C Airport,Wolfhagen,DE\r\n"
              "S43,1,0,,,\r\n"
              "\xC3\x89GLL,0,1,,,\r\n");
    const CliRun plain =
        Cli({"--table", "airports", "--csv", "--names", "--sort", "airport", logbook});
    // The plain CSV carries the name's quotation marks as the code page bytes 0x84 and 0x93, where
    // the RFC 4180 form has three UTF-8 bytes for each.
    EXPECT_NE(plain.out.find("EDGW,0,1,Wolfhagen \x84Graner Berg\x93 Airport,Wolfhagen,DE\r\n"),
              std::string::npos)
        << plain.out;

    std::filesystem::create_directory(dir / "all");
    ASSERT_EQ(Cli({"--csv", "--rfc4180", "--names", "--sort", "airport", "-o",
                   (dir / "all").string(), logbook})
                  .status,
              0);
    // An export of all tables with --names writes the same airports file as the single-table run.
    EXPECT_EQ(ReadFile(dir / "all" / "airports.csv"), rfc.out);
}

TEST(CliNames, TextOutputShowsTheNamesAsUtf8) {
    TempDir dir;
    const std::string logbook = NamesLogbook(dir).string();
    // The names appear both when only the airports table is chosen and with the default tables.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--names", "--table", "airports", logbook},
          std::vector<std::string>{"--names", logbook}}) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::size_t table = run.out.find("Airports\n");
        ASSERT_NE(table, std::string::npos);
        const std::string airports = run.out.substr(table);
        // The names column follows Take Off, and the padded columns are separated by two spaces.
        EXPECT_NE(airports.find("Take Off  Name"), std::string::npos) << airports;
        EXPECT_NE(airports.find("\xC3\x9Eingeyri Airport"), std::string::npos);
        EXPECT_NE(airports.find("Seattle Tacoma International Airport  Seattle      US"),
                  std::string::npos)
            << airports;
    }
    // The other tables are as they were.
    const CliRun plain = Cli({logbook});
    const CliRun named = Cli({"--names", logbook});
    // Everything before the Airports table is the same with and without --names.
    EXPECT_EQ(plain.out.substr(0, plain.out.find("Airports\n")),
              named.out.substr(0, named.out.find("Airports\n")));
    // Without --names, no name appears anywhere in the output.
    EXPECT_EQ(plain.out.find("Seattle"), std::string::npos);
}

TEST(CliNames, ExportOfAllListsNamesTheAirportsFileAlone) {
    TempDir dir;
    const std::string logbook = NamesLogbook(dir).string();
    std::filesystem::create_directory(dir / "out");
    ASSERT_EQ(Cli({"--csv", "--names", "-o", (dir / "out").string(), logbook}).status, 0);
    EXPECT_EQ(ReadFile(dir / "out" / "airports.csv"),
              Cli({"--table", "airports", "--csv", "--names", logbook}).out);
    EXPECT_EQ(ReadFile(dir / "out" / "planes.csv"),
              Cli({"--table", "planes", "--csv", logbook}).out);
}

TEST(CliNames, AnyOtherTableOrTheReportIsAUsageError) {
    TempDir dir;
    const std::string logbook = NamesLogbook(dir).string();
    // Every other table is refused with status 2, a message naming the option, and nothing on
    // standard output.
    for (const char* table : {"logbook", "stats", "planes", "months", "years"}) {
        const CliRun run = Cli({"--names", "--table", table, logbook});
        EXPECT_EQ(run.status, 2) << table;
        EXPECT_NE(run.err.find("--names"), std::string::npos) << table;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(Cli({"--names", "--report", (dir / "r.html").string(), logbook}).status, 2);
    // --names takes no value, so --names=yes is a usage error.
    EXPECT_EQ(Cli({"--names=yes", logbook}).status, 2);
    // The refused report run leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.html"));
}

} // namespace
