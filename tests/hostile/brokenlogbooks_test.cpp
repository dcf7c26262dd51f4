// Damaged and hostile logbooks, each named, with the whole tables they give.
#include "cli/cliapp.h"
#include "formats/loadingpass.h"
#include "logbookcheck.h"
#include "runprocess.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using quill::testing::FlightBody;
using quill::testing::FlightToWrite;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

using Rows = std::vector<std::string>;

// A list as one text per row, cells joined by '|'.
Rows RowTexts(const TextTable& list) {
    Rows rows;
    for (std::size_t r = 0; r < list.RowCount(); ++r) {
        std::string row;
        for (std::size_t k = 0; k < list.ColumnCount(); ++k)
            row += (k ? "|" : "") + std::string(list.GetItemText(r, k));
        rows.push_back(row);
    }
    return rows;
}

Rows StatisticsValues(const TextTable& statistics) {
    Rows values;
    for (std::size_t r = 0; r < statistics.RowCount(); ++r)
        values.emplace_back(statistics.GetItemText(r, 1));
    return values;
}

FlightToWrite Titled(const char* title) {
    return {.title = title};
}

std::string Header(int type, int length) {
    return {static_cast<char>(type), static_cast<char>(length & 0xFF),
            static_cast<char>((length >> 8) & 0xFF), '\0'};
}

struct BrokenLogbook {
    std::string name;
    std::string bytes;
    Rows logbook;
    Rows statistics; // the value column
    Rows planes;
    Rows airports;
};

// The default flight of FlightToWrite under title A: 1.0 hour from KSEA to KPDX.
const std::string kRowA =
    "01/01/2008|12:00|A|N172SP|KSEA|KPDX|1.00|1.00|0.00|0.00||Plane|KPDX/1|1|";
const std::string kRowB =
    "01/01/2008|12:00|B|N172SP|KSEA|KPDX|1.00|1.00|0.00|0.00||Plane|KPDX/1|1|";

// The tables of a logbook whose only flight read is the default flight titled title.
BrokenLogbook OnlyFlight(std::string name, std::string bytes, const std::string& row,
                         const std::string& title) {
    return {std::move(name),
            std::move(bytes),
            {row, "TOTALS||1||1||1.0|1.0|0.0|0.0|0.0|||1|"},
            {"1", "1", "2", "1", "1", "1.0", "0.0", "0.0", "0.0", "1.00 hours (60 min)"},
            {title + "|1.0"},
            {"KPDX|1|0", "KSEA|0|1"}};
}

BrokenLogbook NoFlights(std::string name, std::string bytes) {
    return {std::move(name),
            std::move(bytes),
            {"TOTALS||0||0||0.0|0.0|0.0|0.0|0.0|||0|"},
            {"0", "0", "0", "0", "0", "0.0", "0.0", "0.0", "0.0", "0.00 hours (0 min)"},
            {},
            {}};
}

std::vector<BrokenLogbook> BrokenLogbooks() {
    const std::string a = LogbookWriter().Flight(Titled("A")).Bytes();
    const std::string b = LogbookWriter().Flight(Titled("B")).Bytes();
    std::vector<BrokenLogbook> cases;

    for (int length : {0, 1, 2, 3})
        cases.push_back(OnlyFlight("record length " + std::to_string(length) + " ends the walk",
                                   a + Header(5, length) + b, kRowA, "A"));
    cases.push_back(
        OnlyFlight("file ends inside a header", a + Header(5, 60).substr(0, 2), kRowA, "A"));
    cases.push_back(OnlyFlight("file ends inside a flight body",
                               a + Header(5, 200) + FlightBody(Titled("B")).substr(0, 50), kRowA,
                               "A"));
    cases.push_back(OnlyFlight("flight body shorter than 46 bytes is dropped",
                               Header(5, 4 + 45) + std::string(45, '\1') + b, kRowB, "B"));
    FlightToWrite titlePastBody = Titled("Cub");
    titlePastBody.titleLengthByte = 200;
    cases.push_back(OnlyFlight("flight body shorter than 46 + title length is dropped",
                               LogbookWriter().Flight(titlePastBody).Bytes() + a, kRowA, "A"));

    // Three entries announced, one whole entry and two bytes after the first.
    FlightToWrite landingsPastBody = Titled("A");
    landingsPastBody.landings = std::vector<LandingToWrite>{{"CCCC", 2}};
    landingsPastBody.landingsCountField = 3;
    landingsPastBody.trailing = std::string("DDDD\5XY");
    cases.push_back(
        {"landing entries running past the body: whole ones kept",
         LogbookWriter().Flight(landingsPastBody).Bytes(),
         {"01/01/2008|12:00|A|N172SP|KSEA|KPDX|1.00|1.00|0.00|0.00||Plane|CCCC/2,DDDD/5,KPDX/1|8|",
          "TOTALS||1||1||1.0|1.0|0.0|0.0|0.0|||8|"},
         {"1", "1", "4", "1", "8", "1.0", "0.0", "0.0", "0.0", "1.00 hours (60 min)"},
         {"A|1.0"},
         {"CCCC|2|0", "DDDD|5|0", "KPDX|1|0", "KSEA|0|1"}});

    FlightToWrite shortComment = Titled("A");
    shortComment.comment = "note";
    shortComment.commentLengthField = 3;
    cases.push_back(OnlyFlight("comment block length below 4 gives no comment",
                               LogbookWriter().Flight(shortComment).Bytes(), kRowA, "A"));

    // The comment's zero byte is left out, so its text runs to the end of the
    // body, and the next record's bytes would follow it if the reader overran.
    FlightToWrite longComment = Titled("A");
    longComment.comment = "note";
    longComment.commentLengthField = 400;
    std::string cutBody = FlightBody(longComment);
    cutBody.pop_back();
    cases.push_back({"comment block running past the body is cut at its end",
                     LogbookWriter().Record(5, cutBody).Bytes() + b,
                     {kRowA + "note", kRowB, "TOTALS||2||2||2.0|2.0|0.0|0.0|0.0|||2|"},
                     {"2", "2", "2", "2", "2", "2.0", "0.0", "0.0", "0.0", "1.00 hours (60 min)"},
                     {"A|1.0", "B|1.0"},
                     {"KPDX|2|0", "KSEA|0|2"}});

    FlightToWrite otherType = Titled("A");
    otherType.trailing = std::string("\7\4\x0a\0\0late\0", 10);
    cases.push_back(OnlyFlight("type byte 7 after the title: no block read",
                               LogbookWriter().Flight(otherType).Bytes(), kRowA, "A"));

    // The longest records there are: a flight of 65535 bytes (255-byte title,
    // the comment filling the rest) and another record of 65535 bytes whose
    // body holds what look like flight headers.
    FlightToWrite largest = Titled("");
    largest.title = std::string(255, 'T');
    largest.comment = std::string(65531 - 46 - 255 - 5, 'c');
    std::string decoys;
    while (decoys.size() + 4 <= 65531)
        decoys += Header(5, 60);
    decoys.resize(65531, '\5');
    const std::string longest = LogbookWriter().Flight(largest).Record(9, decoys).Bytes();
    const std::string rowT = "01/01/2008|12:00|" + std::string(255, 'T') +
                             "|N172SP|KSEA|KPDX|1.00|1.00|0.00|0.00||Plane|KPDX/1|1|" +
                             std::string(65225, 'c');
    cases.push_back({"65535-byte flight and other records",
                     longest + b,
                     {rowT, kRowB, "TOTALS||2||2||2.0|2.0|0.0|0.0|0.0|||2|"},
                     {"2", "2", "2", "2", "2", "2.0", "0.0", "0.0", "0.0", "1.00 hours (60 min)"},
                     {"B|1.0", std::string(255, 'T') + "|1.0"},
                     {"KPDX|2|0", "KSEA|0|2"}});

    cases.push_back(NoFlights("empty file", ""));
    LogbookWriter others;
    for (int type : {0, 1, 2, 3, 4, 6, 7, 255})
        others.Record(static_cast<std::uint8_t>(type), FlightBody(Titled("not a flight")));
    others.Record(1, "").Record(2, std::string(65531, '\5'));
    cases.push_back(NoFlights("only records of other types", others.Bytes()));
    return cases;
}

} // namespace

TEST(BrokenLogbooks, GiveTheirWholeTables) {
    for (const BrokenLogbook& broken : BrokenLogbooks()) {
        SCOPED_TRACE(broken.name);
        TempDir dir;
        WriteFile(dir / "logbook.bin", broken.bytes);
        LogbookLists lists;
        LogbookSummary summary;
        ASSERT_TRUE(LoadLogbookFile(dir / "logbook.bin", lists, summary));
        EXPECT_EQ(RowTexts(lists.logbook), broken.logbook);
        const Rows labels = {"Flights", "Planes used",    "Airports used", "Take Off",
                             "Landing", "Hours",          "Night",         "IFR",
                             "Multi",   "Avg Flight Time"};
        Rows shownLabels;
        for (std::size_t r = 0; r < lists.statistics.RowCount(); ++r)
            shownLabels.emplace_back(lists.statistics.GetItemText(r, 0));
        EXPECT_EQ(shownLabels, labels);
        EXPECT_EQ(StatisticsValues(lists.statistics), broken.statistics);
        EXPECT_EQ(RowTexts(lists.planes), broken.planes);
        EXPECT_EQ(RowTexts(lists.airports), broken.airports);
    }
}

TEST(BrokenLogbooks, LongestRecordsAreWhatTheyClaim) {
    // The fixture above must really hold two records of the greatest length.
    const std::vector<BrokenLogbook> cases = BrokenLogbooks();
    const auto found = std::find_if(cases.begin(), cases.end(), [](const BrokenLogbook& c) {
        return c.name == "65535-byte flight and other records";
    });
    ASSERT_NE(found, cases.end());
    const std::string& bytes = found->bytes;
    ASSERT_GT(bytes.size(), 2u * 65535);
    EXPECT_EQ(bytes.substr(0, 4), Header(5, 65535));
    EXPECT_EQ(bytes.substr(65535, 4), Header(9, 65535));
}

// Files that are not logbooks at all: nothing is shown, no list gets a row,
// and the command-line tool says why and exits 1, at once.
TEST(UnopenableLogbooks, LeaveEveryListEmpty) {
    TempDir dir;
    std::filesystem::create_directory(dir / "logbook.bin");
    ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    for (const Case& c :
         {Case{dir / "logbook.bin", "Is a directory"}, Case{dir / "fifo.bin", "Not a regular file"},
          Case{dir / "missing.bin", "No such file or directory"}}) {
        SCOPED_TRACE(c.path.string());
        LogbookLists lists;
        lists.statistics.AppendRow({"from", "before"});
        LogbookSummary summary;
        EXPECT_EQ(LoadLogbookFile(c.path, lists, summary), Result(Failure{c.path, c.reason}));
        EXPECT_EQ(lists.logbook.RowCount() + lists.statistics.RowCount() + lists.planes.RowCount() +
                      lists.airports.RowCount(),
                  0u);

        std::ostringstream out, err;
        EXPECT_EQ(RunCli({c.path.string()}, out, err), 1);
        EXPECT_EQ(err.str(),
                  "quillmere-cli: cannot open " + c.path.string() + ": " + c.reason + "\n");
        EXPECT_EQ(out.str(), "");
    }
}

TEST(UnopenableLogbooks, AFifoDoesNotHangTheCommandLineTool) {
    TempDir dir;
    const auto fifo = dir / "logbook.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ProcessResult run = RunProcess({QUILL_CLI_PATH, fifo.string()}, 30);
    ASSERT_FALSE(run.timedOut) << "quillmere-cli waited on a FIFO";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillmere-cli: cannot open " + fifo.string() + ": Not a regular file\n");
}

TEST(UnopenableLogbooks, AFileWithoutReadPermission) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file whatever its mode";
    TempDir dir;
    const auto path = dir.Save(LogbookWriter().Flight({}));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    LogbookLists lists;
    LogbookSummary summary;
    EXPECT_EQ(LoadLogbookFile(path, lists, summary), Result(Failure{path, "Permission denied"}));
    EXPECT_EQ(lists.logbook.RowCount(), 0u);
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({path.string()}, out, err), 1);
    EXPECT_NE(err.str().find("Permission denied"), std::string::npos);
}

// A gigabyte of records of other types, made as a sparse file in a moment:
// read through with no flight row, holding one block at a time.
TEST(HugeLogbooks, AGigabyteOfOtherRecords) {
    TempDir dir;
    const auto path = dir / "logbook.bin";
    constexpr off_t kRecords = 16385; // just over 1 GiB in records of 65535 bytes
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, kRecords * 65535), 0);
        const std::string header = Header(1, 65535);
        for (off_t i = 0; i < kRecords; ++i)
            ASSERT_EQ(::pwrite(fd, header.data(), header.size(), i * 65535), 4);
        ::close(fd);
    }
    ASSERT_GE(std::filesystem::file_size(path), std::uintmax_t{1} << 30);

    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(path, lists, summary));
    EXPECT_EQ(RowTexts(lists.logbook), Rows{"TOTALS||0||0||0.0|0.0|0.0|0.0|0.0|||0|"});
    EXPECT_EQ(StatisticsValues(lists.statistics)[0], "0");

    // The whole file is never held: the command-line tool stays far below its size.
    const ProcessResult run = RunProcess({QUILL_CLI_PATH, "--table", "stats", path.string()}, 300);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Flights" + std::string(10, ' ') + "0\n"), std::string::npos) << run.out;
    EXPECT_LT(run.maxResidentKilobytes, 100 * 1024);
}

// X-Plane rewrites its logbook at the end of every flight: a reading may
// meet it cut at any byte. Every cut gives the flights of its whole lines,
// at most one flight more (a last line cut inside its aircraft's name), and
// tables that hold to their rules.
TEST(BrokenLogbooks, AnXPlaneLogbookCutAtEveryByte) {
    quill::testing::GeneratorOptions options;
    options.flights = 12;
    options.seed = 8;
    const std::string whole =
        quill::testing::XPlaneLogbookText(quill::testing::GenerateFlights(options), true);
    TempDir dir;
    const auto path = dir / "X-Plane Pilot.txt";
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::string bytes = whole.substr(0, cut);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        ASSERT_EQ(quill::hostile::CheckLogbookBytes({data, bytes.size()}), "");
        WriteFile(path, bytes);
        LogbookLists lists;
        LogbookSummary summary;
        const Result loaded = LoadLogbookFile(path, lists, summary);
        if (!loaded) {
            // Cut inside its first line or two: text that is no logbook yet.
            EXPECT_LT(cut, whole.find("Version") + 7);
            continue;
        }
        std::size_t wholeLines = 0;
        for (std::size_t at = bytes.find("\n2 "); at != std::string::npos;
             at = bytes.find("\n2 ", at + 1))
            wholeLines += bytes.find('\n', at + 1) != std::string::npos ? 1 : 0;
        const std::size_t flights = lists.logbook.RowCount() - 1;
        EXPECT_GE(flights, wholeLines);
        EXPECT_LE(flights, wholeLines + 1);
        EXPECT_EQ(LogbookBeingWritten(path), cut > 0 && cut < whole.size() - 2);
    }
}
