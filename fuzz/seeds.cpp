#include "seeds.h"

#include "logbookwriter.h"

namespace quill::hostile {

using quill::testing::FlightSpec;
using quill::testing::LandingSpec;
using quill::testing::LogbookWriter;

namespace {

FlightSpec Flight(const char* title, float hours, const char* from, const char* to) {
    FlightSpec flightSpec;
    flightSpec.title = title;
    flightSpec.totalHours = hours;
    flightSpec.departure = from;
    flightSpec.arrival = to;
    return flightSpec;
}

std::string Header(int type, int length) {
    return {static_cast<char>(type), static_cast<char>(length & 0xFF),
            static_cast<char>(length >> 8), '\0'};
}

} // namespace

std::string SmallLogbook() {
    FlightSpec first = Flight("Mooney Bravo", 1.5f, "KSEA", "KPDX");
    first.nightHours = 0.25f;
    first.landings = std::vector<LandingSpec>{{"KBFI", 2}};
    first.comment = "touch and go";
    FlightSpec second = Flight("Boeing 737-800", 3.0f, "KPDX", "KSFO");
    second.flags = 0x40;
    second.instrumentHours = 1.0f;
    FlightSpec third = Flight("Mooney Bravo", 0.7f, "KSFO", "");
    third.category = 3;
    LogbookWriter writer;
    writer.Flight(first).Record(2, std::string(20, '\5')).Flight(second).Flight(third);
    return writer.Bytes();
}

std::vector<Seed> LogbookSeeds() {
    std::vector<Seed> seeds;
    const auto add = [&](std::string name, const LogbookWriter& writer) {
        seeds.push_back({std::move(name), writer.Bytes()});
    };
    seeds.push_back({"empty", ""});
    seeds.push_back({"small", SmallLogbook()});

    LogbookWriter generated;
    quill::testing::GenerateLogbook(generated, {.flights = 40, .seed = 3, .otherRecords = true});
    add("generated", generated);

    FlightSpec blocks = Flight("Piper J-3 Cub", 0.5f, "AAAA", "BBBB");
    blocks.landings = std::vector<LandingSpec>{{"CCCC", 1}, {"", 3}, {"AAAA", 0}};
    blocks.comment = "50% \"quoted\", with; separators\r\nand a line end";
    add("blocks", LogbookWriter().Flight(blocks));

    FlightSpec commentOnly = Flight("", 2.0f, "", "DDDD");
    commentOnly.comment = "no title";
    add("comment-only", LogbookWriter().Flight(commentOnly));

    FlightSpec longTitle = Flight("", 9.0f, "ABCD", "ABCD");
    longTitle.title = std::string(255, 'T');
    longTitle.registration = "ABCDEFGHIJ";
    add("long-title", LogbookWriter().Flight(longTitle));

    FlightSpec strange = Flight("\xe9t\xe9 \x80", -1.0f, "\xff\xfe", "a\tb");
    strange.nightHours = 1e30f;
    strange.instrumentHours = __builtin_nanf("");
    strange.category = 65535;
    strange.flags = 0xFF;
    strange.month = 13;
    strange.day = 255;
    strange.year = 65535;
    add("strange-values", LogbookWriter().Flight(strange));

    FlightSpec pastBody = Flight("Cub", 1.0f, "KSEA", "KPDX");
    pastBody.landings = std::vector<LandingSpec>{{"AAAA", 1}};
    pastBody.landingsCountField = 60000;
    add("landings-past-body", LogbookWriter().Flight(pastBody));

    FlightSpec longComment = Flight("Cub", 1.0f, "KSEA", "KPDX");
    longComment.comment = "cut";
    longComment.commentLengthField = 60000;
    add("comment-past-body", LogbookWriter().Flight(longComment));

    FlightSpec shortComment = longComment;
    shortComment.commentLengthField = 2;
    add("comment-below-header", LogbookWriter().Flight(shortComment));

    FlightSpec otherByte = Flight("Cub", 1.0f, "KSEA", "KPDX");
    otherByte.trailing = "\x07\x04\x09\x00\x00late";
    add("other-block-type", LogbookWriter().Flight(otherByte));

    FlightSpec shortTitle = Flight("Cub", 1.0f, "KSEA", "KPDX");
    shortTitle.titleLengthByte = 200;
    add("title-past-body", LogbookWriter().Flight(shortTitle).Flight({}));

    add("short-lengths", LogbookWriter().Flight({}).Raw(Header(5, 4)).Raw(Header(5, 3)).Flight({}));
    add("short-body", LogbookWriter().Record(5, std::string(30, '\1')).Flight({}));
    add("cut-header", LogbookWriter().Flight({}).Raw(Header(5, 60).substr(0, 2)));
    add("cut-body", LogbookWriter().Flight({}).Raw(Header(5, 200) + std::string(50, 'x')));
    add("others-only",
        LogbookWriter().Record(0, "").Record(1, "abc").Record(255, std::string(100, '\5')));

    FlightSpec huge = Flight("", 1.0f, "KSEA", "KPDX");
    huge.title = std::string(255, 'H');
    huge.comment = std::string(65531 - 46 - 255 - 5, 'c');
    add("largest-flight", LogbookWriter().Flight(huge).Record(7, std::string(65531, '\5')));
    return seeds;
}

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
