/*
 * Tests the logbook reader. ReadFlightRecords walks a file's records and hands each flight to a
 * callback, and DecodeFlightBody parses a single flight body. LogbookFile reads a file once and
 * then again against a ReadingMark, and KeptFlight holds a record's texts in its own storage.
 * Every test builds its bytes with LogbookWriter, saves them into a temporary folder and checks
 * what was decoded. Damaged input is made by writing lengths or counts that disagree with the
 * bytes that follow, then checking how far the reader goes and what it keeps.
 */
#include "formats/logbookfile.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

// Copies each record into a KeptFlight because, as the last test shows, a record's texts point
// into the reader's block and would not survive the next record. A failed read is only a non-fatal
// expectation, so the caller still gets the flights collected before the failure.
std::vector<KeptFlight> ReadAll(const LogbookWriter& writer) {
    TempDir dir;
    std::vector<KeptFlight> flights;
    EXPECT_TRUE(ReadFlightRecords(dir.Save(writer),
                                  [&](const FlightRecord& f) { flights.emplace_back(f); }));
    return flights;
}

// Turns byte values into a string, one char per value, so that tests can write hand-made headers
// and blocks.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

} // namespace

// Each field gets a distinct value, so a field read from the wrong offset would show up as a
// mismatch.
TEST(ReadFlightRecords, DecodesEveryFieldOfAFlight) {
    const auto flights = ReadAll(
        LogbookWriter().Flight({.title = std::string(255, 'T'),
                                .registration = "ABCDEFGHIJ",
                                .year = 2008,
                                .month = 3,
                                .day = 5,
                                .hour = 7,
                                .minute = 4,
                                .departure = "KSEA",
                                .arrival = "KP",
                                .totalHours = 1.5f,
                                .nightHours = 0.25f,
                                .instrumentHours = 0.75f,
                                .category = 4,
                                .flags = 0x41,
                                .landings = std::vector<LandingToWrite>{{"AAAA", 1}, {"", 3}},
                                .comment = "hello"}));
    ASSERT_EQ(flights.size(), 1u);
    const FlightRecord& f = flights[0];
    EXPECT_EQ(f.year, 2008);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.day, 5);
    EXPECT_EQ(f.hour, 7);
    EXPECT_EQ(f.minute, 4);
    EXPECT_EQ(f.departure, "KSEA");
    EXPECT_EQ(f.arrival, "KP");
    EXPECT_EQ(f.totalHours, 1.5f);
    EXPECT_EQ(f.nightHours, 0.25f);
    EXPECT_EQ(f.instrumentHours, 0.75f);
    EXPECT_EQ(f.category, 4);
    // The flags are checked only through multiEngine(), which the written value 0x41 is expected
    // to set.
    EXPECT_TRUE(f.multiEngine());
    EXPECT_EQ(f.registration, "ABCDEFGHIJ");
    EXPECT_EQ(f.title, std::string(255, 'T'));
    ASSERT_EQ(f.landings.size(), 2u);
    EXPECT_EQ(f.landings[0].airport, "AAAA");
    EXPECT_EQ(f.landings[1].airport, "");
    EXPECT_EQ(f.landings[1].count, 3);
    EXPECT_EQ(f.comment, "hello");
}

// A file that cannot be opened comes back as a Failure carrying the path and the system's reason
// text. A file that opens but holds no flight reports success and never calls the callback.
TEST(ReadFlightRecords, OpenFailuresAndFilesWithoutFlights) {
    TempDir dir;
    int handled = 0;
    const auto count = [&](const FlightRecord&) { ++handled; };
    EXPECT_EQ(ReadFlightRecords(dir / "missing.bin", count),
              Result(Failure{dir / "missing.bin", "No such file or directory"}));

    // A directory, and a FIFO that nobody writes, are not logbooks: refused at
    // once instead of read as empty or waited on.
    std::filesystem::create_directory(dir / "logbook.bin");
    EXPECT_EQ(ReadFlightRecords(dir / "logbook.bin", count),
              Result(Failure{dir / "logbook.bin", "Is a directory"}));
#ifndef _WIN32 // Windows file systems hold no FIFOs
    // The FIFO has no writer, so a blocking open or read would wait forever; the expected result
    // is an immediate refusal.
    ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0600), 0);
    EXPECT_EQ(ReadFlightRecords(dir / "fifo.bin", count),
              Result(Failure{dir / "fifo.bin", "Not a regular file"}));
#endif

    WriteFile(dir / "empty.bin", "");
    EXPECT_TRUE(ReadFlightRecords(dir / "empty.bin", count));
    LogbookWriter others;
    // Records of types 1, 6 and 0 (one of them 300 bytes, one with an empty body) are walked past
    // without producing any flight.
    others.Record(1, "abc").Record(6, std::string(300, '\5')).Record(0, "");
    EXPECT_TRUE(ReadFlightRecords(dir.Save(others, "others.bin"), count));
    EXPECT_EQ(handled, 0);
}

TEST(ReadFlightRecords, SkipsOtherRecordsAndStopsAtACutRecord) {
    LogbookWriter writer;
    FlightToWrite a, b, c;
    a.title = "A";
    b.title = "B";
    c.title = "C";
    writer.Flight(a).Record(2, std::string(40, '\5')).Flight(b);
    // The length counts the 4-byte header, so a length of 4 means an empty body, which yields no
    // flight rather than an error.
    writer.RecordWithLength(5, 4, ""); // a flight of length 4 has no body: no record
    writer.Flight(c);
    std::string cut = quill::testing::FlightBody(c);
    // This header promises the whole body of C, but only its first 20 bytes follow before the file
    // ends. The walk stops there, so A, B and C come back and the cut record is dropped.
    writer.RecordWithLength(5, static_cast<std::uint16_t>(cut.size() + 4), cut.substr(0, 20));
    const auto flights = ReadAll(writer);
    ASSERT_EQ(flights.size(), 3u);
    EXPECT_EQ(flights[0].title, "A");
    EXPECT_EQ(flights[1].title, "B");
    EXPECT_EQ(flights[2].title, "C");
}

// A length below the 4-byte header cannot move the walk forward, so the reader stops at this
// record and never reaches the second flight.
TEST(ReadFlightRecords, RecordLengthBelowFourEndsTheWalk) {
    for (int length : {0, 1, 2, 3}) {
        LogbookWriter writer;
        writer.Flight({}).Raw(Bytes({5, length, 0, 0})).Flight({});
        EXPECT_EQ(ReadAll(writer).size(), 1u) << "length " << length;
    }
    // A header cut short by the end of the file ends it too.
    EXPECT_EQ(ReadAll(LogbookWriter().Flight({}).Raw(Bytes({5, 60}))).size(), 1u);
}

// Each text is written with an embedded zero byte. Decoding stops at the first zero, so a leading
// zero gives an empty departure.
TEST(ReadFlightRecords, TextFieldsEndAtTheirFirstZeroByte) {
    const auto flights =
        ReadAll(LogbookWriter().Flight({.title = std::string("Cub\0junk", 8),
                                        .departure = std::string("\0BCD", 4),
                                        .arrival = "AB",
                                        .comment = std::string("before\0after", 12)}));
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].departure, "");
    EXPECT_EQ(flights[0].arrival, "AB");
    EXPECT_EQ(flights[0].title, "Cub");
    EXPECT_EQ(flights[0].comment, "before");
}

// Where the blocks after the title are looked for, and how damaged blocks
// are read without leaving the body.
TEST(DecodeFlightBody, OptionalBlocks) {
    struct Case {
        const char* name;
        FlightToWrite flight;
        std::size_t landings;
        std::string comment;
    };
    // Each case alters one part of the body through the writer's override fields, leaving the rest
    // well formed. Decoding must still succeed, and only the kept landings and comment are
    // compared.
    const std::vector<Case> cases = {
        {"no blocks", {.title = "Plane"}, 0, ""},
        {"empty title, comment at 46", {.title = "", .comment = "c"}, 0, "c"},
        {"zero landings then comment",
         {.title = "Plane", .landings = std::vector<LandingToWrite>{}, .comment = "after"},
         0,
         "after"},
        {"landings and comment",
         {.title = "Plane",
          .landings = std::vector<LandingToWrite>{{"AAAA", 1}, {"BBBB", 2}},
          .comment = "both"},
         2,
         "both"},
        {"other type byte hides a later comment",
         {.title = "Plane", .trailing = Bytes({9}) + Bytes({4, 9, 0, 0}) + "late"},
         0,
         ""},
        {"landings count past the body keeps whole entries",
         {.title = "Plane",
          .landings = std::vector<LandingToWrite>{{"AAAA", 1}, {"BBBB", 2}},
          .comment = "unreachable",
          .landingsCountField = 500},
         // the comment block's 9 + 11 bytes read as entries that fit
         2 + 16 / 5,
         ""},
        {"comment length below 4",
         {.title = "Plane", .comment = "short", .commentLengthField = 2},
         0,
         ""},
        {"comment running past the body is cut",
         {.title = "Plane", .comment = "cut", .commentLengthField = 60000},
         0,
         "cut"},
    };
    // DecodeFlightBody takes unsigned bytes, so the string's data is reinterpreted. Every case
    // must decode, with the damage showing only in what was kept.
    for (const Case& c : cases) {
        const std::string body = quill::testing::FlightBody(c.flight);
        FlightRecord record;
        ASSERT_TRUE(DecodeFlightBody(
            {reinterpret_cast<const unsigned char*>(body.data()), body.size()}, record))
            << c.name;
        EXPECT_EQ(record.landings.size(), c.landings) << c.name;
        EXPECT_EQ(record.comment, c.comment) << c.name;
    }
}

// A body must hold the 46 bytes of fixed fields plus the whole title. With the 12-byte title here,
// bodies of 45 and 57 bytes are refused and 58 is accepted.
TEST(DecodeFlightBody, DropsBodiesShorterThanTheirFixedFieldsAndTitle) {
    const std::string body = quill::testing::FlightBody({.title = "Twelve bytes"});
    FlightRecord record;
    const auto decode = [&](std::size_t size) {
        return DecodeFlightBody({reinterpret_cast<const unsigned char*>(body.data()), size},
                                record);
    };
    EXPECT_FALSE(decode(45));
    EXPECT_FALSE(decode(46 + 11));
    EXPECT_TRUE(decode(46 + 12));
    EXPECT_EQ(record.title, "Twelve bytes");

    // A landings block header cut by the end of the body gives no landings.
    std::string cutBlock = body + Bytes({3, 0, 0});
    EXPECT_TRUE(DecodeFlightBody(
        {reinterpret_cast<const unsigned char*>(cutBlock.data()), cutBlock.size()}, record));
    EXPECT_TRUE(record.landings.empty());
}

// Aligned text and the workbook walk the logbook twice: the second walk must
// read the flights the first one counted when the simulator appends to the
// file in between or the last record was cut short by the end of the file,
// and must say so when the bytes it met changed.
TEST(ReadAgain, TheSecondReadingMeetsTheFirstsBytesOrSaysTheyChanged) {
    struct Case {
        const char* name;
        LogbookWriter writer;
    };
    const Case cases[] = {
        {"flights and other records",
         LogbookWriter().Flight({.title = "A"}).Record(9, "other").Flight({.title = "B"})},
        // A body cut by the end of the file, which the appended bytes complete.
        {"cut record", LogbookWriter().Flight({.title = "A"}).RecordWithLength(5, 200, "cut")},
        {"many",
         [] {
             LogbookWriter writer;
             quill::testing::GenerateLogbook(writer, {.flights = 30000, .seed = 3});
             return writer;
         }()},
    };
    // The file is changed between the two readings in one of three ways. Appending keeps the bytes
    // the first reading met. Cutting the file to half its size, or flipping one bit three quarters
    // in, does not.
    enum class Change { Append, Truncate, Overwrite };
    for (const Case& c : cases) {
        for (const Change change : {Change::Append, Change::Truncate, Change::Overwrite}) {
            SCOPED_TRACE(std::string(c.name) + " change " + std::to_string(int(change)));
            TempDir dir;
            const auto path = dir.Save(c.writer);
            LogbookFile file;
            ASSERT_TRUE(file.Open(path));
            std::vector<std::string> first, second;
            const auto titles = [](std::vector<std::string>& into) {
                return [&into](const FlightRecord& flight) { into.emplace_back(flight.title); };
            };
            // ReadOnce records in the mark how many bytes the first walk covered. Here that is the
            // whole file, including a last record cut by its end.
            ReadingMark mark;
            file.ReadOnce(titles(first), mark);
            EXPECT_EQ(mark.bytes, c.writer.Bytes().size());
            const std::string bytes = c.writer.Bytes();
            if (change == Change::Append) {
                LogbookWriter more;
                // The appended bytes first fill out a record that was cut by the end of the file,
                // then add a flight that the first reading never met.
                more.Raw(std::string(196, 'x')).Flight({.title = "appended"});
                std::ofstream(path, std::ios::binary | std::ios::app) << more.Bytes();
            } else if (change == Change::Truncate) {
                std::filesystem::resize_file(path, bytes.size() / 2);
            } else {
                std::string changed = bytes;
                // XOR with 0x20 changes one byte but keeps the file's size, so only a comparison
                // of contents can notice it.
                changed[changed.size() * 3 / 4] ^= 0x20;
                std::ofstream(path, std::ios::binary) << changed;
            }
            // ReadAgain must return true only when the bytes up to the mark still match those of
            // the first reading; here that is only the append case.
            const bool same = file.ReadAgain(mark, titles(second));
            EXPECT_EQ(same, change == Change::Append);
            EXPECT_FALSE(first.empty());
            if (same) {
                EXPECT_EQ(second, first);
            } else {
                // What was handed on is what the first reading met.
                ASSERT_LE(second.size(), first.size());
                // After a change the second walk may stop early, but each flight it handed on must
                // match the first walk's flight at the same position.
                EXPECT_TRUE(std::equal(second.begin(), second.end(), first.begin()));
            }
            // The file was closed: a third walk finds nothing.
            std::vector<std::string> third;
            (void)file.ReadAgain(mark, titles(third));
            EXPECT_TRUE(third.empty());
        }
    }
}

// A record's texts point into the reader's block; a kept flight's into its
// own storage, whatever is read, copied or assigned after it.
TEST(KeptFlight, KeepsItsTextsAfterTheReaderMovesOnAndThroughCopies) {
    // Three thousand flights whose comments run from 0 to 299 bytes, so the reader's storage is
    // reused across records of differing lengths.
    LogbookWriter writer;
    for (int i = 0; i < 3000; ++i)
        writer.Flight({.title = "Plane " + std::to_string(i),
                       .registration = "N" + std::to_string(i),
                       .departure = "K" + std::to_string(i % 1000),
                       .landings = std::vector<LandingToWrite>{{"LF" + std::to_string(i % 100), 2}},
                       .comment = std::string(i % 300, 'c')});
    TempDir dir;
    KeptFlight first, last;
    int read = 0;
    ASSERT_TRUE(ReadFlightRecords(dir.Save(writer), [&](const FlightRecord& flight) {
        // Only the first callback sets first. After that, last is overwritten by every following
        // flight, so its storage is reused whether the new texts are longer or shorter.
        if (read++ == 0)
            first = flight;
        last = flight; // storage reused, whatever the lengths
    }));
    ASSERT_EQ(read, 3000);
    const auto expectFlight = [](const FlightRecord& f, int i) {
        EXPECT_EQ(f.title, "Plane " + std::to_string(i));
        EXPECT_EQ(f.registration, "N" + std::to_string(i));
        EXPECT_EQ(f.departure, "K" + std::to_string(i % 1000));
        ASSERT_EQ(f.landings.size(), 1u);
        EXPECT_EQ(f.landings[0].airport, "LF" + std::to_string(i % 100));
        EXPECT_EQ(f.comment, std::string(i % 300, 'c'));
    };
    expectFlight(first, 0);
    expectFlight(last, 2999);

    // Copy construction and assignment each give the destination its own texts, so the copy still
    // reads flight 2999 after last is reassigned.
    KeptFlight copy(last);
    last = first;
    expectFlight(copy, 2999);
    expectFlight(last, 0);
    // Assigning a flight to itself through a reference must leave its texts intact.
    const KeptFlight& same = last;
    last = same;
    expectFlight(last, 0);

    // A record pointing into a kept flight's own texts, assigned to it.
    FlightRecord inside = copy;
    inside.title = copy.title.substr(2);
    copy = inside;
    EXPECT_EQ(copy.title, "ane 2999");
    EXPECT_EQ(copy.registration, "N2999");
}
