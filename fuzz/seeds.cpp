/*
 * Builds the starting inputs for the fuzz targets. The logbook seeds are byte strings made with
 * the test LogbookWriter: whole logbooks, flights whose length and count fields disagree with
 * their bodies, records cut short, records of other types, two text logbooks and a plain text. The
 * command-line seeds are argument lists with one argument per line, covering both option forms,
 * output choices and misuse. Seeds are returned in a fixed order, and each has a name that becomes
 * its file name.
 */
#include "seeds.h"

#include "logbookwriter.h"

namespace quill::hostile {

using quill::testing::FlightToWrite;
using quill::testing::GenerateFlights;
using quill::testing::GeneratorOptions;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;
using quill::testing::XPlaneLogbookText;

namespace {

// Builds four raw header bytes: the type, the low byte of the length, the high byte, then a zero;
// for example Header(5, 260) gives 5, 4, 1, 0.
std::string Header(int type, int length) {
    return {static_cast<char>(type), static_cast<char>(length & 0xFF),
            static_cast<char>(length >> 8), '\0'};
}

} // namespace

std::string SmallLogbook() {
    // The first and third flights share a title, so the planes list gets two planes; the first has
    // a landing, night hours and a comment.
    const FlightToWrite first{.title = "Mooney Bravo",
                              .totalHours = 1.5f,
                              .nightHours = 0.25f,
                              .landings = std::vector<LandingToWrite>{{"KBFI", 2}},
                              .comment = "touch and go"};
    const FlightToWrite second{.title = "Boeing 737-800",
                               .departure = "KPDX",
                               .arrival = "KSFO",
                               .totalHours = 3.0f,
                               .instrumentHours = 1.0f,
                               .flags = 0x40};
    const FlightToWrite third{.title = "Mooney Bravo",
                              .departure = "KSFO",
                              .arrival = "",
                              .totalHours = 0.7f,
                              .category = 3};
    LogbookWriter writer;
    // A type 2 record with a 20-byte body sits between the first and second flights, so the reader
    // must skip it and go on.
    writer.Flight(first).Record(2, std::string(20, '\5')).Flight(second).Flight(third);
    return writer.Bytes();
}

std::vector<Seed> LogbookSeeds() {
    std::vector<Seed> seeds;
    // Copies the writer's bytes under a name; the writer is only read.
    const auto add = [&](std::string name, const LogbookWriter& writer) {
        seeds.push_back({std::move(name), writer.Bytes()});
    };
    // An empty file is a seed of its own: the check requires that it is accepted, not refused as
    // text.
    seeds.push_back({"empty", ""});
    seeds.push_back({"small", SmallLogbook()});

    LogbookWriter generated;
    quill::testing::GenerateLogbook(generated, {.flights = 40, .seed = 3, .otherRecords = true});
    add("generated", generated);

    // The comment holds a quote, a comma, a semicolon and a CR LF, which exercises the export's
    // quoting and the line-end count; the landings include an empty code and a count of zero.
    add("blocks", LogbookWriter().Flight(
                      {.title = "Piper J-3 Cub",
                       .departure = "AAAA",
                       .arrival = "BBBB",
                       .totalHours = 0.5f,
                       .landings = std::vector<LandingToWrite>{{"CCCC", 1}, {"", 3}, {"AAAA", 0}},
                       .comment = "50% \"quoted\", with; separators\r\nand a line end"}));
    add("comment-only", LogbookWriter().Flight({.title = "",
                                                .departure = "",
                                                .arrival = "DDDD",
                                                .totalHours = 2.0f,
                                                .comment = "no title"}));
    add("long-title", LogbookWriter().Flight({.title = std::string(255, 'T'),
                                              .registration = "ABCDEFGHIJ",
                                              .departure = "ABCD",
                                              .arrival = "ABCD",
                                              .totalHours = 9.0f}));
    // Dates outside any calendar, bytes above 0x7F, a tab inside an airport code, and hours that
    // are negative, huge or NaN.
    add("strange-values", LogbookWriter().Flight({.title = "\xe9t\xe9 \x80",
                                                  .year = 65535,
                                                  .month = 13,
                                                  .day = 255,
                                                  .departure = "\xff\xfe",
                                                  .arrival = "a\tb",
                                                  .totalHours = -1.0f,
                                                  .nightHours = 1e30f,
                                                  .instrumentHours = __builtin_nanf(""),
                                                  .category = 65535,
                                                  .flags = 0xFF}));
    // The next three seeds set a count or length field that disagrees with the body: past its end,
    // or below its header.
    add("landings-past-body",
        LogbookWriter().Flight({.title = "Cub",
                                .landings = std::vector<LandingToWrite>{{"AAAA", 1}},
                                .landingsCountField = 60000}));
    add("comment-past-body",
        LogbookWriter().Flight({.title = "Cub", .comment = "cut", .commentLengthField = 60000}));
    add("comment-below-header",
        LogbookWriter().Flight({.title = "Cub", .comment = "cut", .commentLengthField = 2}));
    add("other-block-type",
        LogbookWriter().Flight(
            {.title = "Cub", .trailing = std::string("\x07\x04\x09\x00\x00late", 9)}));
    add("title-past-body",
        LogbookWriter().Flight({.title = "Cub", .titleLengthByte = 200}).Flight({}));

    // Two bare headers, with length fields of 4 and 3, sit between two flights.
    add("short-lengths", LogbookWriter().Flight({}).Raw(Header(5, 4)).Raw(Header(5, 3)).Flight({}));
    add("short-body", LogbookWriter().Record(5, std::string(30, '\1')).Flight({}));
    // Only the first two of a header's four bytes remain at the end of the file.
    add("cut-header", LogbookWriter().Flight({}).Raw(Header(5, 60).substr(0, 2)));
    // The header claims a 200-byte body, but only 50 bytes follow.
    add("cut-body", LogbookWriter().Flight({}).Raw(Header(5, 200) + std::string(50, 'x')));
    // Records of other types only, with no flight at all.
    add("others-only",
        LogbookWriter().Record(0, "").Record(1, "abc").Record(255, std::string(100, '\5')));

    // The comment's size is derived from 65531 by subtraction, and a record with a 65531-byte body
    // follows the flight.
    add("largest-flight", LogbookWriter()
                              .Flight({.title = std::string(255, 'H'),
                                       .comment = std::string(65531 - 46 - 255 - 5, 'c')})
                              .Record(7, std::string(65531, '\5')));

    // X-Plane's text logbook, and text that is no logbook.
    GeneratorOptions xplane;
    // Forty generated flights written as a text logbook, using a different generator seed from the
    // binary one.
    xplane.flights = 40;
    xplane.seed = 4;
    seeds.push_back({"xplane", XPlaneLogbookText(GenerateFlights(xplane))});
    // CR LF line ends, a cut line, bytes above 0x7F, an over-long code, a junk line and a last
    // line without a line end.
    seeds.push_back({"xplane-crlf-damaged",
                     "I\r\n1100 Version\r\n2 230101 KSEA KPAE 1 1.0 0.2 0.1 1.0 N1  C 172\r\n"
                     "2 2301 KSEA\r\n2 230102 \xE6\x9D\xB1 KPAE 65535 999.9 0.0 0.0 0.0 \xE9  x\r\n"
                     "junk\r\n2 230103 ABCDEFGHIJK KPAE 1 1 1 1 1 T  A"});
    // Printable text with LF ends only, for the path where a file is refused as text.
    seeds.push_back({"text", "Dear pilot,\nthis is no logbook.\n"});
    return seeds;
}

// Each seed is a list of arguments, one per line. Under ParseArguments, "usage" fails because
// --table takes "--csv" as its value, and "missing" turns "--missing.bin" into the logbook because
// it comes after "--".
std::vector<Seed> CliSeeds() {
    return {
        {"text", "logbook.bin\n"},
        {"csv-planes", "--table\nplanes\n--csv\n--separator\n;\nlogbook.bin\n"},
        {"csv-all", "--csv\n--output\nout\nlogbook.bin\n"},
        {"sort", "--table=airports\n--csv\n--sort\nTake Off:desc\nlogbook.bin\n"},
        {"text-to-file", "--table\nstats\n--output=stats.txt\nlogbook.bin\n"},
        {"into-folder", "--csv\n--table\nlogbook\n-o\ntaken.csv\nlogbook.bin\n"},
        {"through-file", "--csv\n--table\nplanes\n--output\nfile/planes.csv\nlogbook.bin\n"},
        {"damaged", "--csv\n--table\nlogbook\ndamaged.bin\n"},
        {"folder", "folder.bin\n"},
        {"fifo", "pipe.bin\n"},
        {"missing", "--\n--missing.bin\n"},
        {"usage", "--table\n--csv\n"},
        {"help", "--help\n"},
        {"version", "--version\n"},
    };
}

} // namespace quill::hostile
