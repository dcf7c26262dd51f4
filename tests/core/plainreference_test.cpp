// The loading pass, the delimited writer and the text layout take shortcuts
// for speed (number texts without printf, rows stored in one piece, a hashed
// map of their own). Here each is checked against a deliberately plain
// version that formats digit by digit and keeps figures in std::map, over
// logbooks full of damage and odd values.
#include "cli/textlayout.h"
#include "export/delimitedwriter.h"
#include "formats/loadingpass.h"
#include "formats/logbookfile.h"
#include "formats/streamedpass.h"
#include "referencetables.h"
#include "referencetext.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;
using quill::testing::ReferenceAligned;
using quill::testing::ReferenceDelimited;
using quill::testing::ReferenceTables;
using quill::testing::TableRows;

namespace {

// A logbook whose every field is drawn at random, hours as whole bit
// patterns, with damaged lengths and counts, records of other types and
// bodies of noise between the flights.
LogbookWriter DamagedLogbook(std::uint32_t seed, int records) {
    std::mt19937 random(seed);
    // below(n) gives 0 to n - 1 and is only called here with n of at least 1.
    const auto below = [&](std::uint32_t n) { return random() % n; };
    // A text is 0 to longest bytes; about one byte in four is any of the 256 values, the rest run
    // from 'A' to '^'.
    const auto text = [&](std::uint32_t longest) {
        std::string bytes(below(longest + 1), 'x');
        for (char& c : bytes)
            c = static_cast<char>(below(4) == 0 ? below(256) : 'A' + below(30));
        return bytes;
    };
    const auto hours = [&]() {
        // One draw in five is a whole bit pattern, one a negative thousandth, one a fixed edge
        // value and two are thousandths below 100.
        switch (below(5)) {
        case 0: {
            const std::uint32_t bits = random();
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1:
            return -static_cast<float>(below(1000)) / 1000.0f;
        case 2: {
            static const float kEdges[] = {0.005f, 0.125f,  0.375f, 2.675f, -0.0f,
                                           1e10f,  3.4e38f, 1e-40f, 9.995f, 0.05f};
            return kEdges[below(10)];
        }
        default:
            return static_cast<float>(below(100000)) / 1000.0f;
        }
    };
    LogbookWriter writer;
    for (int i = 0; i < records; ++i) {
        // About one record in 40 has a random type and a noise body, and of the rest about one in
        // 40 is a type 5 body of noise instead of a flight.
        if (below(40) == 0) {
            writer.Record(static_cast<std::uint8_t>(below(256)), text(60));
            continue;
        }
        if (below(40) == 0) {
            writer.Record(5, text(120)); // a flight body of noise
            continue;
        }
        FlightToWrite f;
        // Date bytes are drawn over their whole range, so months above 12 and days of 0 occur.
        f.year = static_cast<std::uint16_t>(random());
        f.month = static_cast<std::uint8_t>(random());
        f.day = static_cast<std::uint8_t>(random());
        // Two hours in three are valid; the rest are any byte.
        f.hour = static_cast<std::uint8_t>(below(3) ? below(24) : random());
        f.minute = static_cast<std::uint8_t>(random());
        f.departure = text(5);
        f.arrival = text(5);
        f.totalHours = hours();
        f.nightHours = hours();
        f.instrumentHours = hours();
        f.category = static_cast<std::uint16_t>(below(3) == 0 ? random() : below(6));
        f.flags = static_cast<std::uint8_t>(random());
        f.registration = text(12);
        // Most titles come from 40 plane names, so many flights share a title.
        f.title = below(3) == 0 ? text(255) : "Plane " + std::to_string(below(40));
        if (below(3) == 0) {
            std::vector<LandingToWrite> landings;
            for (std::uint32_t n = below(5); n > 0; --n)
                landings.push_back({text(5), static_cast<std::uint8_t>(random())});
            f.landings = landings;
        }
        if (below(3) == 0)
            f.comment = text(80);
        // Each of these, drawn about one time in 15, puts a length or count field out of step with
        // the text written.
        if (below(15) == 0)
            f.titleLengthByte = static_cast<std::uint8_t>(random());
        if (below(15) == 0)
            f.landingsCountField = static_cast<std::uint16_t>(below(20));
        if (below(15) == 0)
            f.commentLengthField = static_cast<std::uint16_t>(below(100));
        if (below(10) == 0)
            f.trailing = text(10);
        writer.Flight(f);
    }
    return writer;
}

void ExpectListsMatchPlainReading(const std::filesystem::path& path) {
    LogbookLists lists;
    LogbookSummary summary;
    // The same file is read twice: once by the loading pass into the lists, and once plainly
    // record by record, from which the reference tables are built.
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));
    std::vector<KeptFlight> flights;
    ASSERT_TRUE(ReadFlightRecords(path, [&](const FlightRecord& f) { flights.emplace_back(f); }));
    const ReferenceTables expected = quill::testing::ReferenceTablesOf(flights);
    EXPECT_EQ(TableRows(lists.logbook), expected.logbook);
    EXPECT_EQ(TableRows(lists.statistics), expected.statistics);
    EXPECT_EQ(TableRows(lists.planes), expected.planes);
    EXPECT_EQ(TableRows(lists.airports), expected.airports);

    // Every list is written as ';'-delimited text into memory only, with no file path given, and
    // must match the plain writer.
    for (ListKind kind :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        const TextTable& list = lists.List(kind);
        std::string text;
        ASSERT_TRUE(WriteDelimitedList(list, nullptr, LastRowOf(kind), &text, ';'));
        EXPECT_EQ(text, ReferenceDelimited(list, kind == ListKind::Logbook, ';'));
    }
}

} // namespace

TEST(PlainReference, DamagedLogbooksLoadAsAPlainReadingGivesThem) {
    TempDir dir;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto path = dir.Save(DamagedLogbook(seed, 1500), "damaged.bin");
        ExpectListsMatchPlainReading(path);
    }
}

TEST(PlainReference, LargeGeneratedLogbookLoadsAndExportsAsAPlainReadingGivesIt) {
    // Over a megabyte of delimited text, so the writer hands it on in several pieces.
    TempDir dir;
    LogbookWriter writer;
    quill::testing::GeneratorOptions options;
    options.flights = 12000;
    options.seed = 11;
    quill::testing::GenerateLogbook(writer, options);
    const auto path = dir.Save(writer);
    ExpectListsMatchPlainReading(path);

    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));
    // The logbook list goes both to a file and into text, and the file must hold exactly the text.
    const auto file = dir / "logbook.csv";
    std::string text;
    ASSERT_TRUE(WriteDelimitedList(lists.logbook, &file, LastRow::LeftOut, &text, ','));
    // 1 << 20 is 1,048,576 bytes.
    EXPECT_GT(text.size(), std::size_t{1} << 20);
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_EQ(text, ReferenceDelimited(lists.logbook, true, ','));
}

TEST(PlainReference, ARowFarLongerThanTheOneBeforeIsBuiltWhole) {
    // A row is built in room made for the flight before it is written: one
    // of some 40 KB between two plain ones, and hours at their longest.
    std::vector<LandingToWrite> landings;
    for (int i = 0; i < 3000; ++i)
        landings.push_back({i % 7 ? "LF" + std::to_string(i % 100) : "", 255});
    LogbookWriter writer;
    // Two default flights around the large one give plain rows before and after it.
    writer.Flight({});
    writer.Flight({.title = std::string(255, 'T'),
                   .totalHours = 3.4e38f,
                   .nightHours = -3.4e38f,
                   .instrumentHours = 1e-40f,
                   .landings = landings,
                   .comment = std::string(30000, 'c')});
    writer.Flight({});
    TempDir dir;
    const auto path = dir.Save(writer);
    ExpectListsMatchPlainReading(path);

    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));
    std::string streamed;
    LogbookLists streamedLists;
    // The streamed pass hands the logbook lines one at a time to the callback.
    ASSERT_TRUE(StreamLogbookFile(path, streamedLists, summary, ',',
                                  [&](std::string_view line) { streamed += line; }));
    const std::string expected = ReferenceDelimited(lists.logbook, true, ',');
    EXPECT_GT(streamed.size(), 40000u);
    // The streamed lines start after the header, so the reference is compared from just past its
    // first CRLF.
    EXPECT_EQ(streamed, expected.substr(expected.find("\r\n") + 2));
}

TEST(PlainReference, CellsLargerThanTheWritersBufferAreWrittenWhole) {
    TextTable list({{"A", 10}, {"B", 10}});
    // 3 << 20 is 3,145,728 bytes, and one such cell sits in each of the first two rows.
    const std::string big(3 << 20, 'q');
    list.AppendRow({"first", big});
    list.AppendRow({big + "x", ""});
    list.AppendRow({"last", "z"});
    std::string text;
    // No file is given, so the text alone is compared.
    ASSERT_TRUE(WriteDelimitedList(list, nullptr, LastRow::Written, &text, ','));
    EXPECT_EQ(text, ReferenceDelimited(list, false, ','));
}

TEST(PlainReference, AlignedTextDecodesAndPadsAsThePlainLayoutDoes) {
    // The third column has an empty title.
    TextTable list({{"Name", 10}, {"Note", 10}, {"", 10}});
    list.AppendRow({"plain ascii text of some length", "x", ""});
    // The cells carry a tab, DEL, control bytes, bytes above 0x7F and a cell of spaces, and the
    // next row is empty.
    list.AppendRow({"tab\there\x7F and\x01 bell", "Gen\xE8ve \x80 \x9D\xFF", "   "});
    list.AppendRow({"", "", ""});
    // The literal is split after \x1F because a hex escape takes every following hex digit, and
    // 1234567 would join it.
    list.AppendRow({"eight!!!",
                    "\x1F"
                    "1234567\x7E~",
                    "trailing  "});
    TempDir dir;
    const auto path = dir.Save(DamagedLogbook(9, 400), "damaged.bin");
    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));

    // The hand-made table and two lists loaded from a damaged file are each laid out and compared
    // with the plain layout.
    for (const TextTable* table : {&list, &lists.logbook, &lists.planes}) {
        std::ostringstream out;
        WriteAlignedTable(out, "Table", *table);
        EXPECT_EQ(out.str(), ReferenceAligned("Table", *table));
    }
}
