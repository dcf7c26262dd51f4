// Little Navmap's CSV export read into flights: the logbook's rows with and
// without a header, LF and CR LF, fed whole or in pieces; records the export
// may hold at its edges; numbers and header names.
#include "formats/littlenavmapcsv.h"
#include "littlenavmapfixtures.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>

using namespace quill;
using namespace quill::testing;

namespace {

// Feeds csv to the parser in slices of piece bytes, the last one shorter: 10 bytes in pieces of 4
// go in as 4, 4, 2. Finish then emits a record left without a line end. piece must be above zero,
// or at never advances.
std::vector<LittleNavmapFlight> ParseCsv(std::string_view csv, std::size_t piece) {
    std::vector<LittleNavmapFlight> flights;
    LittleNavmapCsvParser parser([&](const LittleNavmapFlight& f) { flights.push_back(f); });
    for (std::size_t at = 0; at < csv.size(); at += piece)
        parser.Feed(csv.substr(at, piece));
    parser.Finish();
    return flights;
}

// A failed read becomes a nonfatal test failure showing its failure text, and the flights read
// before it are still returned.
std::vector<LittleNavmapFlight> ReadCsvFile(const std::filesystem::path& path) {
    std::vector<LittleNavmapFlight> flights;
    const Result read =
        ReadLittleNavmapCsv(path, [&](const LittleNavmapFlight& f) { flights.push_back(f); });
    EXPECT_TRUE(read) << FailureTextOf(read);
    return flights;
}

// The same rows are written to the same file four times, once for each header and line-end pair,
// and each time they must come back as the same flights.
TEST(LittleNavmapCsv, ReadsTheExportWithOrWithoutHeaderAndEitherLineEnd) {
    TempDir dir;
    const std::vector<LogbookRow> rows = LogbookRows();
    for (const bool header : {true, false}) {
        for (const std::string_view lineEnd : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(header ? "header, " : "no header, ") +
                         (lineEnd.size() == 2 ? "CR LF" : "LF"));
            WriteFile(dir / "logbook.csv", CsvExport(rows, header, lineEnd));
            ExpectFlights(ReadCsvFile(dir / "logbook.csv"), rows);
        }
    }
}

TEST(LittleNavmapCsv, PiecesOfAnySizeMakeTheSameFlights) {
    const std::vector<LogbookRow> rows = LogbookRows();
    // The export opens with the UTF-8 byte order mark. Pieces of 1, 2 and 7 bytes split the mark,
    // fields and CR LF pairs across Feed calls, and csv.size() feeds it whole.
    const std::string csv = "\xEF\xBB\xBF" + CsvExport(rows, true, "\r\n");
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, csv.size()}) {
        SCOPED_TRACE(piece);
        ExpectFlights(ParseCsv(csv, piece), rows);
    }
    // Text that only begins like the byte order mark is kept: a full-width
    // letter starts with its first byte.
    LogbookRow row;
    // The value's first byte equals the mark's first byte, so fed one byte at a time the parser
    // must hold 0xEF until the next byte rules out the mark.
    row.values = {{"aircraft_name", "\xEF\xBC\xA1 320"}, {"departure_ident", "LFPG"}};
    row.expected.aircraftName = "\xEF\xBC\xA1 320";
    row.expected.departureIdent = "LFPG";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{100}})
        ExpectFlights(ParseCsv(CsvExport({row}, false, "\n"), piece), {row});
}

TEST(LittleNavmapCsv, TakesRecordsAtTheExportsEdges) {
    // 23 fields, fewer than a full row: the distance, the departure ident and coordinates, and the
    // destination ident sit where the checks below read them, and the columns past the end stay
    // unset.
    const std::string fields23 = "Piper Cub,J3,N3C,,,,,,,,,,,1.5,KXYZ,,,-120.5,45.25,,,,KABC";
    // 40 fields, so the columns past those read are ignored rather than making the row fail.
    const std::string fields40 = "DR400,DR40,F-GXYZ,,,,,,,,,,,,LFPN,,,,,,,,LFPT,,,,,,,,,"
                                 "MSFS,Circuit,,,,extra,columns,later,too";
    struct Case {
        const char* name;
        std::string csv;
        std::vector<std::string> names; // of the flights read, in order
    };
    // Blank lines, including a bare CR LF, give no flight. A quote still open at the end runs to
    // the end of input, keeping its line end and comma. Text after a closing quote is appended to
    // the field. A quote inside an unquoted field stays literal. A header with only some matching
    // names is read as a flight.
    const Case cases[] = {
        {"blank lines",
         "\n" + fields23 + "\n\r\n\n" + fields23 + "\n\n",
         {"Piper Cub", "Piper Cub"}},
        {"no line end at the end", fields23 + "\n" + fields40, {"Piper Cub", "DR400"}},
        {"a quote left open at the end",
         fields23 + "\n\"Open, never closed\n,",
         {"Piper Cub", "Open, never closed\n,"}},
        {"text after a closing quote", "\"Robin\" DR400,x\n", {"Robin DR400"}},
        {"a quote inside a bare field", "Robin \"DR400\",x\n", {"Robin \"DR400\""}},
        {"a header of four names is a flight",
         "Aircraft Name,AIRCRAFT TYPE,AircraftRegistration,flightplan "
         "number,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\n" +
             fields23,
         {"Aircraft Name", "Piper Cub"}},
        {"nothing", "", {}},
        {"a byte order mark alone", "\xEF\xBB\xBF", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        // The piece is one more than the text, so each case goes in whole. An empty case still
        // gets a piece of 1, the loop never runs, and only Finish is called.
        for (const LittleNavmapFlight& f : ParseCsv(c.csv, c.csv.size() + 1))
            names.push_back(f.aircraftName);
        EXPECT_EQ(names, c.names);
    }

    // Fed whole, since the 58-byte row and its line end fit in 64 bytes.
    const std::vector<LittleNavmapFlight> short23 = ParseCsv(fields23 + "\n", 64);
    ASSERT_EQ(short23.size(), 1u);
    EXPECT_EQ(short23[0].aircraftRegistration, "N3C");
    EXPECT_EQ(short23[0].distanceFlown, 1.5);
    EXPECT_EQ(short23[0].departureIdent, "KXYZ");
    EXPECT_EQ(short23[0].departureLongitude, -120.5);
    EXPECT_EQ(short23[0].departureLatitude, 45.25);
    EXPECT_EQ(short23[0].destinationIdent, "KABC");
    // The row ends before the destination's longitude, so it holds no value.
    EXPECT_FALSE(short23[0].destinationLongitude);
    EXPECT_EQ(short23[0].simulator, "");

    // Longer than 64 bytes and without a line end, this row is split across two Feed calls and
    // emitted only by Finish.
    const std::vector<LittleNavmapFlight> long40 = ParseCsv(fields40, 64);
    ASSERT_EQ(long40.size(), 1u);
    EXPECT_EQ(long40[0].destinationIdent, "LFPT");
    EXPECT_EQ(long40[0].simulator, "MSFS");
    EXPECT_EQ(long40[0].description, "Circuit");
}

TEST(LittleNavmapCsv, HeaderIsTheColumnNamesInAnyCaseWithOrWithoutSpaces) {
    std::string spaced;
    // Builds the header from the known column names, with each '_' turned into a space and every
    // odd-indexed name upper-cased. A header row gives no flight.
    for (std::size_t i = 0; i < kLittleNavmapColumnCount; ++i) {
        std::string name(kLittleNavmapColumns[i]);
        for (char& c : name)
            c = c == '_' ? ' ' : static_cast<char>(i % 2 ? std::toupper(c) : c);
        spaced += (i ? "," : "") + name;
    }
    EXPECT_TRUE(ParseCsv(spaced + "\n", 4096).empty()) << spaced;
    // One name off, and the record is a flight.
    std::string off = spaced;
    // The 14 characters of that upper-cased, spaced name become a name with one extra letter, so
    // the row no longer matches and is read as a flight.
    off.replace(off.rfind("AIRCRAFT TRAIL"), 14, "aircraft_trails");
    EXPECT_EQ(ParseCsv(off + "\n", 4096).size(), 1u) << off;

    // Spaces, underscores and case are ignored anywhere in the name, but hyphens are not, and
    // neither is one letter more or less. An empty name never matches.
    EXPECT_TRUE(IsLittleNavmapHeaderName("departure_time_sim", "departure_time_sim"));
    EXPECT_TRUE(IsLittleNavmapHeaderName("Departure Time Sim", "departure_time_sim"));
    EXPECT_TRUE(IsLittleNavmapHeaderName("DEPARTURETIMESIM", "departure_time_sim"));
    EXPECT_TRUE(IsLittleNavmapHeaderName("_departure__time sim ", "departure_time_sim"));
    EXPECT_FALSE(IsLittleNavmapHeaderName("departure_time", "departure_time_sim"));
    EXPECT_FALSE(IsLittleNavmapHeaderName("departure_time_sims", "departure_time_sim"));
    EXPECT_FALSE(IsLittleNavmapHeaderName("departure-time-sim", "departure_time_sim"));
    EXPECT_FALSE(IsLittleNavmapHeaderName("", "departure_time_sim"));
}

TEST(LittleNavmapCsv, FailsWithTheSystemsReason) {
    TempDir dir;
    // The callback fails the test if either failed read still reports a flight.
    const auto never = [](const LittleNavmapFlight&) { ADD_FAILURE() << "a flight was read"; };
    const Result missing = ReadLittleNavmapCsv(dir / "missing.csv", never);
    ASSERT_FALSE(missing);
    // The reason is the C library's text for the errno, here ENOENT, and EISDIR for a folder.
    EXPECT_EQ(missing.GetFailure().reason, std::strerror(ENOENT));
    const Result folder = ReadLittleNavmapCsv(dir.Path(), never);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.GetFailure().reason, std::strerror(EISDIR));
}

// Surrounding whitespace, a sign and an exponent are accepted. Empty text, a comma as decimal
// point, inf and nan, hex, trailing text, a value out of double's range, an inner space and a lone
// or doubled sign give no value.
TEST(LittleNavmapRows, DecimalsAreReadAsTheExportWritesThem) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {" -73.778925\t", -73.778925},
        {"+2", 2.0},  {"1e3", 1000.0},
        {"0", 0.0},   {"-0.25", -0.25},
        {"", {}},     {" ", {}},
        {"1,5", {}},  {"abc", {}},
        {"inf", {}},  {"nan", {}},
        {"1.5x", {}}, {"0x10", {}},
        {"+-2", {}},  {"1e999", {}},
        {"1 2", {}},  {"+", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
