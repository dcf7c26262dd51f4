// quillmere-cli --csv --table all writes logbook.csv from the flight rows as
// the logbook is read, without keeping them. Its four
// files must be those of the plain export (LoadLogbookFile, then
// WriteDelimitedList per list), and so must its messages and exit status when
// a file cannot be written.

#include "cli/cliapp.h"
#include "core/pathtext.h"
#include "export/delimitedwriter.h"
#include "export/linefile.h"
#include "formats/loadingpass.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::GeneratorOptions;
using quill::testing::LandingToWrite;
using quill::testing::LogbookWriter;

namespace {

const char* const kFileNames[] = {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"};

struct Export {
    int status = 0;
    std::string err;
};

Export StreamedExport(const std::filesystem::path& logbook, const std::filesystem::path& folder,
                      char separator) {
    std::ostringstream out, err;
    const int status = RunCli({"--csv", "--separator", std::string(1, separator), "--output",
                               folder.string(), logbook.string()},
                              out, err);
    EXPECT_EQ(out.str(), "");
    return {status, err.str()};
}

// The export as the window makes it, with the messages quillmere-cli gives:
// an empty list as its title line, so no older file of its name stays.
Export PlainExport(const std::filesystem::path& logbook, const std::filesystem::path& folder,
                   char separator) {
    LogbookLists lists;
    LogbookSummary summary;
    EXPECT_TRUE(LoadLogbookFile(logbook, lists, summary));
    const TextTable* tables[] = {&lists.logbook, &lists.statistics, &lists.planes, &lists.airports};
    Export result;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::filesystem::path path = folder / kFileNames[i];
        const LastRow lastRow = i == 0 ? LastRow::LeftOut : LastRow::Written;
        const Result written =
            tables[i]->Empty() ? WriteDelimitedTitles(*tables[i], path, separator)
                               : WriteDelimitedList(*tables[i], &path, lastRow, nullptr, separator);
        if (!written) {
            result.err += "quillmere-cli: cannot write " + FailureText(written.GetFailure()) + '\n';
            result.status = 1;
        }
    }
    return result;
}

// Every entry of folder with its bytes, "/" for a folder, "|" for anything else.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        contents[name] = entry.is_regular_file() ? ReadFile(entry.path())
                         : entry.is_directory()  ? "/"
                                                 : "|";
    }
    return contents;
}

// Messages about files in one folder as they would read for the other.
std::string SameFolder(std::string messages, const TempDir& from, const TempDir& to) {
    const std::string path = from.Path().string();
    for (auto at = messages.find(path); at != std::string::npos; at = messages.find(path))
        messages.replace(at, path.size(), to.Path().string());
    return messages;
}

void ExpectSameExport(const std::filesystem::path& logbook, char separator) {
    TempDir streamed, plain;
    const Export fast = StreamedExport(logbook, streamed.Path(), separator);
    const Export reference = PlainExport(logbook, plain.Path(), separator);
    EXPECT_EQ(fast.status, reference.status);
    EXPECT_EQ(SameFolder(fast.err, streamed, plain), reference.err);
    // The same files, and no temporary one left behind.
    EXPECT_TRUE(Contents(streamed.Path()) == Contents(plain.Path())) << logbook;
}

LogbookWriter Generated(std::size_t flights, std::uint32_t seed, bool uniqueTitles = false) {
    LogbookWriter writer;
    GeneratorOptions options;
    options.flights = flights;
    options.seed = seed;
    options.uniqueTitles = uniqueTitles;
    GenerateLogbook(writer, options);
    return writer;
}

// Flights damaged in every way the reader copes with, among sound ones.
LogbookWriter Damaged(std::size_t flights) {
    LogbookWriter writer = Generated(flights / 2, 7);
    for (std::size_t i = 0; i < flights / 2; ++i) {
        FlightToWrite flight;
        flight.title = "Damaged " + std::to_string(i % 13);
        flight.departure = i % 3 ? "EGLL" : "";
        flight.landings = std::vector<LandingToWrite>{{"LFPG", 2}, {"", 1}};
        flight.comment = std::string(i % 40, 'c');
        switch (i % 5) {
        case 0:
            flight.landingsCountField = 60000; // runs past the body
            break;
        case 1:
            flight.commentLengthField = 2;
            break;
        case 2:
            flight.commentLengthField = 5000;
            break;
        case 3:
            flight.titleLengthByte = 250; // dropped
            break;
        default:
            flight.trailing = std::string("\3\0\0", 3);
        }
        writer.Flight(flight);
        if (i % 97 == 0)
            writer.Record(9, std::string(i % 50, 'x'));
    }
    // A record cut short by the end of the file.
    const std::string last = quill::testing::FlightBody(FlightToWrite{});
    writer.RecordWithLength(5, static_cast<std::uint16_t>(4 + last.size()), last.substr(0, 20));
    return writer;
}

} // namespace

TEST(AllListsExport, AllListsExportAsThePlainExportDoes) {
    TempDir dir;
    struct Case {
        const char* name;
        LogbookWriter writer;
        char separator;
    };
    const Case cases[] = {
        {"no flights", LogbookWriter().Record(2, "other"), ','},
        {"one flight", LogbookWriter().Flight({}), ';'},
        {"small", Generated(300, 1), ','},
        {"damaged", Damaged(20000), ','},
        // Some megabytes: many output buffers.
        {"large", Generated(60000, 4, true), ';'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameExport(dir.Save(c.writer, std::string(c.name) + ".bin"), c.separator);
    }
}

// A file that cannot be written, the streamed logbook.csv or another: none
// of the four is put in place, the folder keeps what it held, and the one
// line names the file.
TEST(AllListsExport, AFileThatCannotBeWrittenPutsNoneInPlace) {
    TempDir dir;
    const auto logbook = dir.Save(Generated(30000, 5));
    using Make = void (*)(const std::filesystem::path&);
    struct Case {
        const char* name;
        Make make;
        const char* reason;
    };
    const Case cases[] = {
        {"logbook.csv", [](const auto& path) { std::filesystem::create_directory(path); },
         "Is a directory"},
        {"planes.csv", [](const auto& path) { std::filesystem::create_directory(path); },
         "Is a directory"},
#ifndef _WIN32 // Windows file systems hold no FIFOs
        {"airports.csv", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "Not a regular file"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out;
        for (const char* name : kFileNames)
            if (std::string_view(name) != c.name)
                WriteFile(out / name, std::string("older ") + name);
        c.make(out / c.name);
        const auto before = Contents(out.Path());
        const Export fast = StreamedExport(logbook, out.Path(), ',');
        EXPECT_EQ(fast.status, 1);
        EXPECT_EQ(fast.err, "quillmere-cli: cannot write " + PathToUtf8(out / c.name) + ": " +
                                c.reason + "\n");
        EXPECT_TRUE(Contents(out.Path()) == before);
    }

    // No folder at all: the logbook's file fails first.
    const Export missing = StreamedExport(logbook, dir / "missing", ',');
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "quillmere-cli: cannot write " +
                               PathToUtf8(dir / "missing" / "logbook.csv") +
                               ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// A list row handed to the writer as the loading pass hands a flight row.
void AddRow(DelimitedLineFile& writer, const TextTable& list, std::size_t row, char separator) {
    std::string line;
    for (std::size_t k = 0; k < list.ColumnCount(); ++k) {
        if (k > 0)
            line += separator;
        line += list.Row(row).Cell(k);
    }
    writer.Lines().Append(line + "\r\n");
    writer.Lines().FlushWhenFull();
}

TEST(DelimitedLineFile, AFileIsOnlyPutInPlaceByFinish) {
    TempDir dir;
    TextTable list({{"A", 10}, {"B", 10}});
    const auto target = dir / "out.csv";
    WriteFile(target, "older");
    {
        DelimitedLineFile writer(target, list, ',');
        for (int i = 0; i < 5000; ++i) {
            list.AppendRow({"row", std::to_string(i)});
            AddRow(writer, list, list.RowCount() - 1, ',');
        }
        // Left without Finish, as when the loading pass ends by an exception.
    }
    EXPECT_EQ(ReadFile(target), "older");
    EXPECT_EQ(Contents(dir.Path()).size(), 1u);

    // Rows longer than a whole buffer, among short ones, in a file that
    // replaces another and grows past the size that starts its writeback.
    list.AppendRow({std::string(9'000'000, 'x'), "long"});
    list.AppendRow({"", std::string(1'500'000, 'y')});
    list.AppendRow({"only the first"});
    DelimitedLineFile writer(target, list, ';');
    for (std::size_t r = 0; r < list.RowCount(); ++r)
        AddRow(writer, list, r, ';');
    ASSERT_TRUE(writer.Finish());
    std::string expected;
    ASSERT_TRUE(WriteDelimitedList(list, nullptr, LastRow::Written, &expected, ';'));
    EXPECT_EQ(ReadFile(target), expected);
}
