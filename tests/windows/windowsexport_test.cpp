// Where writing files differs on Windows: a target another program holds
// open, a read-only target, the exclusive temporary file that goes with its
// handle until it is put in place, names outside the ANSI code page, and
// standard output redirected to a file.
#include "cli/consoleoutput.h"
#include "clirun.h"
#include "core/inputfiles.h"
#include "core/logbooklists.h"
#include "core/pathtext.h"
#include "export/alllistsexport.h"
#include "export/atomicfile.h"
#include "export/delimitedwriter.h"
#include "export/windowsfile.h"
#include "settings/win32/windowsheaders.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <thread>

using namespace quill;
using quill::testing::Cli;
using quill::testing::LogbookWriter;

namespace {

TextTable Planes() {
    TextTable planes = MakeList(ListKind::Planes);
    planes.AppendRow({"Piper Cub", "1.5"});
    planes.AppendRow({"Caf\xe9 Racer", "2.0"}); // 1252 bytes, written unchanged
    return planes;
}

std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path().filename());
    return entries;
}

std::vector<std::filesystem::path> Sorted(std::vector<std::filesystem::path> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A handle that another program would hold, closed at the end of the scope.
class OpenHandle {
public:
    OpenHandle(const std::filesystem::path& path, DWORD share)
        : m_handle(::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenHandle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

} // namespace

TEST(WindowsFile, ATargetThatCannotBeReplacedKeepsItsBytes) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> hinder; // runs with the target made
        const char* reason;                                       // empty: the export succeeds
    };
    const Case cases[] = {
        {"not hindered", {}, ""},
        {"held open by another program", {}, "The file is open in another program"},
        {"read-only",
         [](const std::filesystem::path& target) {
             ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
         },
         "the file is read-only"},
    };
    const std::string expected = "Plane,Hours\r\nPiper Cub,1.5\r\nCaf\xe9 Racer,2.0\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path target = dir / "planes.csv";
        WriteFile(target, "older export");
        std::optional<OpenHandle> holder;
        if (std::string_view(c.name) == "held open by another program") {
            holder.emplace(target, FILE_SHARE_READ); // not FILE_SHARE_DELETE
            ASSERT_TRUE(holder->IsOpen());
        }
        if (c.hinder)
            c.hinder(target);
        const Result written =
            WriteDelimitedList(Planes(), &target, LastRow::Written, nullptr, ',');
        holder.reset();
        ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (*c.reason == '\0') {
            EXPECT_EQ(FailureTextOf(written), "");
            EXPECT_EQ(ReadFile(target), expected);
        } else {
            EXPECT_FALSE(written);
            EXPECT_EQ(FailureTextOf(written), PathToUtf8(target) + ": " + c.reason);
            EXPECT_EQ(ReadFile(target), "older export");
        }
        EXPECT_EQ(Entries(dir.Path()), std::vector<std::filesystem::path>{"planes.csv"});
    }
}

TEST(WindowsFile, NamesOutsideTheAnsiCodePage) {
    TempDir dir;
    // "Jérôme" and "日本" as a user's folders would name them.
    const std::string folderText =
        PathToUtf8(dir.Path()) + "\\J\xc3\xa9r\xc3\xb4me\\\xe6\x97\xa5\xe6\x9c\xac";
    const std::filesystem::path folder = PathFromUtf8(folderText);
    EXPECT_EQ(folder.filename().wstring(), L"\u65e5\u672c");
    std::filesystem::create_directories(folder / "exports");
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 40, .seed = 3});
    writer.Save(folder / "logbook.bin");
    writer.Save(dir / "plain.bin");
    std::filesystem::create_directory(dir / "plain");

    const auto named = Cli({"--csv", "--separator", ";", "--output", folderText + "\\exports",
                            folderText + "\\logbook.bin"});
    ASSERT_EQ(named.status, 0) << named.err;
    const auto plain = Cli({"--csv", "--separator", ";", "--output", PathToUtf8(dir / "plain"),
                            PathToUtf8(dir / "plain.bin")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* name : {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"})
        EXPECT_EQ(ReadFile(folder / "exports" / name), ReadFile(dir / "plain" / name)) << name;

    // Messages name such paths in UTF-8.
    const auto missing = Cli({folderText + "\\missing.bin"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(folderText + "\\missing.bin"), std::string::npos) << missing.err;
}

TEST(ConsoleOutput, RedirectedOutputIsTheUtf8BytesUnchanged) {
    TempDir dir;
    const std::filesystem::path file = dir / "out.txt";
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const HANDLE previous = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, handle);
    const std::string text = "J\xc3\xa9r\xc3\xb4me;\xe6\x97\xa5\xe6\x9c\xac\r\nline\n";
    {
        ConsoleOutput buffer(STD_OUTPUT_HANDLE);
        std::ostream out(&buffer);
        out << text << std::string(100000, 'x');
        out.flush();
        EXPECT_TRUE(out.good());
    }
    ::SetStdHandle(STD_OUTPUT_HANDLE, previous);
    ::CloseHandle(handle);
    EXPECT_EQ(ReadFile(file), text + std::string(100000, 'x'));
}

namespace {

HANDLE OpenToWrite(const std::filesystem::path& path) {
    return ::CreateFileW(path.c_str(), FILE_APPEND_DATA,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::uint64_t NumberOfFile(const std::filesystem::path& path) {
    const std::optional<FileIdentity> identity = IdentityAtPath(path);
    return identity ? identity->file : 0;
}

} // namespace

// Wine tells of a standard handle the shell gave it only the file's number.
// A file of another volume may carry the logbook's number: it is written,
// while the logbook itself, under any name and however it is being
// written, is refused.
TEST(ConsoleOutput, AHandleKnownByItsNumberIsTheLogbookOnlyIfItIsTheSameFile) {
    TempDir dir;
    const auto logbook =
        dir.Save(LogbookWriter().Flight(quill::testing::FlightToWrite{}), "lb.bin");
    RememberInputFile(logbook, *IdentityAtPath(logbook));
    const std::uint64_t number = NumberOfFile(logbook);

    const HANDLE other = OpenToWrite(dir / "other.txt");
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(IsInputFileNumbered(other, number)) << "another file with the logbook's number";
    EXPECT_FALSE(IsInputFileHandle(other));

    const HANDLE same = OpenToWrite(logbook);
    ASSERT_NE(same, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(IsInputFileNumbered(same, number));
    EXPECT_TRUE(IsInputFileHandle(same));

    // Appended to while it is looked at, as the simulator may.
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        const char byte = 0;
        while (!stop) {
            DWORD written = 0;
            ::WriteFile(same, &byte, 1, &written, nullptr);
        }
    });
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(IsInputFileNumbered(same, number));
    stop = true;
    writer.join();

    // Replaced by a new file, as the simulator saves: the file now at the
    // logbook's path is refused as well.
    std::filesystem::rename(logbook, dir / "old.bin");
    dir.Save(LogbookWriter().Flight(quill::testing::FlightToWrite{}), "lb.bin");
    const HANDLE replaced = OpenToWrite(logbook);
    ASSERT_NE(replaced, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(IsInputFileNumbered(replaced, NumberOfFile(logbook)));
    EXPECT_FALSE(IsInputFileNumbered(other, NumberOfFile(logbook)));
    ::CloseHandle(replaced);
    ::CloseHandle(same);
    ::CloseHandle(other);
}

// Every file put in place outlives the handle it was written through: its
// mark for deletion, set when it was made so that no end of the process
// leaves it behind, is taken back before the rename. One file alone, one
// over an older file, the four of an export of all lists; a file never put
// in place goes with its handle.
TEST(WindowsFile, FilesPutInPlaceOutliveTheirHandles) {
    TempDir dir;
    WriteFile(dir / "older.csv", "older");
    for (const char* name : {"new.csv", "older.csv"}) {
        SCOPED_TRACE(name);
        AtomicFile file;
        ASSERT_TRUE(file.Open(dir / name));
        ASSERT_TRUE(file.Write("new bytes"));
        ASSERT_EQ(file.Commit(), Result());
    }
    EXPECT_EQ(ReadFile(dir / "new.csv"), "new bytes");
    EXPECT_EQ(ReadFile(dir / "older.csv"), "new bytes");

    std::filesystem::create_directory(dir / "all");
    WriteFile(dir / "all" / "planes.csv", "older");
    LogbookLists lists;
    lists.planes = Planes();
    AllListsExport all(dir / "all", ',');
    ASSERT_EQ(all.Finish(lists), Result());
    EXPECT_EQ(Sorted(Entries(dir / "all")),
              (std::vector<std::filesystem::path>{"airports.csv", "logbook.csv", "planes.csv",
                                                  "stats.csv"}));
    EXPECT_EQ(ReadFile(dir / "all" / "planes.csv"),
              "Plane,Hours\r\nPiper Cub,1.5\r\nCaf\xe9 Racer,2.0\r\n");

    {
        AtomicFile unplaced;
        ASSERT_TRUE(unplaced.Open(dir / "unplaced.csv"));
        ASSERT_TRUE(unplaced.Write("x"));
        ASSERT_TRUE(unplaced.Ready());
        EXPECT_EQ(Entries(dir.Path()).size(), 4u);
    }
    EXPECT_EQ(Sorted(Entries(dir.Path())),
              (std::vector<std::filesystem::path>{"all", "new.csv", "older.csv"}));
}

// An export of all lists while another program holds stats.csv open, as a
// spreadsheet does: logbook.csv goes in first and is put back when stats.csv
// cannot go in, so the folder keeps its four older files and nothing else.
TEST(WindowsFile, AFileHeldOpenPutsTheExportOfAllListsBack) {
    TempDir dir;
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 40, .seed = 3});
    const auto logbook = dir.Save(writer, "lb.bin");
    const auto out = dir / "out";
    std::filesystem::create_directory(out);
    const char* const names[] = {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"};
    for (const char* name : names)
        WriteFile(out / name, std::string("older ") + name);
    quill::testing::CliRun run{};
    {
        const OpenHandle holder(out / "stats.csv", FILE_SHARE_READ); // not FILE_SHARE_DELETE
        ASSERT_TRUE(holder.IsOpen());
        run = Cli({"--csv", "--output", PathToUtf8(out), PathToUtf8(logbook)});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillmere-cli: cannot write " + PathToUtf8(out / "stats.csv") +
                           ": The file is open in another program\n");
    for (const char* name : names)
        EXPECT_EQ(ReadFile(out / name), std::string("older ") + name) << name;
    EXPECT_EQ(Entries(out).size(), 4u);
}
