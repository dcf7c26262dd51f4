// Exports that cannot be written: a full disk, a file size limit, a read-only
// or unwritable folder, targets that cannot be replaced. Each time the writer
// reports the failure, no temporary file is left, an older file stays byte for
// byte, and quillmere-cli says what failed on stderr and exits 1.
#include "clirun.h"
#include "formats/loadingpass.h"
#include "core/logbooklists.h"
#include "export/alllistsexport.h"
#include "export/delimitedwriter.h"
#include "smalltmpfs.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using quill::testing::Cli;
using quill::testing::CliRun;
using quill::testing::LogbookWriter;

namespace {

// A planes list whose export is about 90 KB.
TextTable LargePlanes() {
    TextTable planes = MakeList(ListKind::Planes);
    for (int i = 0; i < 2000; ++i)
        planes.AppendRow({"Plane number " + std::to_string(i) + std::string(30, 'x'), "1.0"});
    return planes;
}

// A logbook of 2000 flights: every export of its logbook list is over 200 KB.
std::filesystem::path LargeLogbook(const TempDir& dir) {
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 2000, .seed = 5, .otherRecords = true});
    return dir.Save(writer, "large.bin");
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Files may grow only to a few kilobytes while this lives; writing past that
// fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// What every failed export must leave: the older files as they were and no
// temporary file.
void ExpectUntouched(const std::filesystem::path& folder,
                     const std::map<std::string, std::string>& olderFiles,
                     const std::vector<std::string>& entries) {
    for (const auto& [name, content] : olderFiles)
        EXPECT_EQ(ReadFile(folder / name), content) << name;
    EXPECT_EQ(Entries(folder), entries);
}

} // namespace

TEST(OutputFailures, FullDisk) {
    TempDir dir;
    SmallTmpfs disk(dir / "disk");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a 64 KB tmpfs to fill: " << disk.Why();
    const auto folder = dir / "disk";
    const std::string older = "Plane,Hours\r\nolder,1.0\r\n";
    WriteFile(folder / "planes.csv", older);
    WriteFile(folder / "logbook.csv", older);
    WriteFile(folder / "tables.txt", older);
    const std::map<std::string, std::string> olderFiles = {
        {"planes.csv", older}, {"logbook.csv", older}, {"tables.txt", older}};
    const std::vector<std::string> entries = {"logbook.csv", "planes.csv", "tables.txt"};

    const TextTable planes = LargePlanes();
    const auto path = folder / "planes.csv";
    quill::Result error;
    EXPECT_FALSE(error = WriteDelimitedList(planes, &path, LastRow::Written, nullptr, ','));
    EXPECT_EQ(FailureTextOf(error), path.string() + ": No space left on device");
    ExpectUntouched(folder, olderFiles, entries);

    // The export of all lists fails on logbook.csv and puts none of the
    // four in place, with --rfc4180 too.
    const std::string logbook = LargeLogbook(dir).string();
    const std::string all = (folder / "logbook.csv").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--csv", "--table", "logbook", "--output", (folder / "logbook.csv").string()},
             {"--table", "logbook", "--output", (folder / "tables.txt").string()},
             {"--csv", "--output", folder.string()},
             {"--csv", "--rfc4180", "--output", folder.string()},
         }) {
        std::vector<std::string> withLogbook = args;
        withLogbook.push_back(logbook);
        const CliRun run = Cli(withLogbook);
        const std::string failed = args.back() == folder.string() ? all : args.back();
        EXPECT_EQ(run.status, 1) << args[1];
        EXPECT_EQ(run.err, "quillmere-cli: cannot write " + failed + ": No space left on device\n");
        ExpectUntouched(folder, olderFiles, entries);
    }
}

TEST(OutputFailures, FileSizeLimitReachedMidWrite) {
    TempDir dir;
    const std::string older = "older\r\n";
    WriteFile(dir / "planes.csv", older);
    const std::string logbook = LargeLogbook(dir).string();
    const auto path = dir / "planes.csv";
    const TextTable planes = LargePlanes();
    quill::Result error;
    CliRun run;
    {
        const FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(error = WriteDelimitedList(planes, &path, LastRow::Written, nullptr, ';'));
        run = Cli({"--csv", "--table", "logbook", "-o", (dir / "planes.csv").string(), logbook});
    }
    EXPECT_EQ(FailureTextOf(error), path.string() + ": File too large");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillmere-cli: cannot write " + path.string() + ": File too large\n");
    ExpectUntouched(dir.Path(), {{"planes.csv", older}}, {"large.bin", "planes.csv"});
}

// The export of all lists as the window makes it, from the lists it holds:
// logbook.csv and stats.csv are written whole, planes.csv reaches the limit,
// and none of the four is put in place, older files or none.
TEST(OutputFailures, AllListsExportWritesNoneWhenALaterFileFails) {
    TempDir dir;
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 20, .seed = 5});
    LogbookLists lists;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(dir.Save(writer), lists, summary));
    lists.planes = LargePlanes();
    const auto folder = dir / "out";
    std::filesystem::create_directory(folder);
    const std::map<std::string, std::string> olderFiles = {{"logbook.csv", "older logbook\r\n"},
                                                           {"planes.csv", "older planes\r\n"}};
    for (const auto& [name, content] : olderFiles)
        WriteFile(folder / name, content);
    AllListsExport files(folder, ',');
    ASSERT_TRUE(files.Lock());
    quill::Result result;
    {
        // Above logbook.csv, below planes.csv.
        const FileSizeLimit limit(16 * 1024);
        result = files.Finish(lists);
    }
    EXPECT_EQ(FailureTextOf(result), (folder / "planes.csv").string() + ": File too large");
    ExpectUntouched(folder, olderFiles, {"logbook.csv", "planes.csv"});

    // The same export without the limit: all four.
    EXPECT_TRUE(files.Finish(lists));
    EXPECT_EQ(Entries(folder),
              (std::vector<std::string>{"airports.csv", "logbook.csv", "planes.csv", "stats.csv"}));
    std::string planes;
    ASSERT_TRUE(WriteDelimitedList(lists.planes, nullptr, LastRow::Written, &planes, ','));
    EXPECT_EQ(ReadFile(folder / "planes.csv"), planes);
}

// Root writes into folders whatever their mode, so it meets a read-only file
// system instead.
TEST(OutputFailures, FolderThatCannotBeWritten) {
    TempDir dir;
    const auto folder = dir / "locked";
    const std::string older = "older\r\n";
    std::optional<SmallTmpfs> readOnly;
    std::string reason;
    if (::geteuid() == 0) {
        readOnly.emplace(folder);
        if (!readOnly->Mounted())
            GTEST_SKIP() << "as root, a read-only tmpfs is needed: " << readOnly->Why();
        WriteFile(folder / "stats.csv", older);
        if (!readOnly->RemountReadOnly())
            GTEST_SKIP() << "as root, a read-only tmpfs is needed: " << readOnly->Why();
        reason = "Read-only file system";
    } else {
        std::filesystem::create_directory(folder);
        WriteFile(folder / "stats.csv", older);
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        reason = "Permission denied";
    }

    LogbookLists lists;
    lists.statistics.AppendRow({"Flights", "1"});
    const auto path = folder / "stats.csv";
    quill::Result error;
    EXPECT_FALSE(error =
                     WriteDelimitedList(lists.statistics, &path, LastRow::Written, nullptr, ','));
    EXPECT_EQ(FailureTextOf(error), path.string() + ": " + reason);

    const std::string logbook = dir.Save(LogbookWriter().Flight({})).string();
    const CliRun one = Cli({"--csv", "--table", "stats", "--output", path.string(), logbook});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err, "quillmere-cli: cannot write " + path.string() + ": " + reason + "\n");
    // The export of all lists stops at its first file.
    const CliRun all = Cli({"--csv", "--output", folder.string(), logbook});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.err, "quillmere-cli: cannot write " + (folder / "logbook.csv").string() + ": " +
                           reason + "\n");
    ExpectUntouched(folder, {{"stats.csv", older}}, {"stats.csv"});
    ::chmod(folder.c_str(), 0755);
}

// A folder, a FIFO, or a link to either, where the export file would go: none
// is replaced by a plain file, and nothing waits on the FIFO.
TEST(OutputFailures, TargetsThatAreNotRegularFiles) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.csv");
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "fifo.csv", dir / "link-to-fifo.csv");
    std::filesystem::create_symlink(dir / "folder.csv", dir / "link-to-folder.csv");
    const std::string logbook = dir.Save(LogbookWriter().Flight({})).string();
    const std::vector<std::string> entries = {"fifo.csv", "folder.csv", "link-to-fifo.csv",
                                              "link-to-folder.csv", "logbook.bin"};
    LogbookLists lists;
    lists.planes.AppendRow({"Cub", "1.0"});

    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c :
         {Case{"folder.csv", "Is a directory"}, Case{"fifo.csv", "Not a regular file"},
          Case{"link-to-fifo.csv", "Not a regular file"},
          Case{"link-to-folder.csv", "Is a directory"}}) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        quill::Result error;
        EXPECT_FALSE(error =
                         WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ','));
        EXPECT_EQ(FailureTextOf(error), path.string() + ": " + c.reason);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"--csv", "--table", "planes", "--output", path.string(), logbook},
                 {"--table", "planes", "--output", path.string(), logbook},
             }) {
            const CliRun run = Cli(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err,
                      "quillmere-cli: cannot write " + path.string() + ": " + c.reason + "\n");
        }
        EXPECT_EQ(Entries(dir.Path()), entries);
        EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.csv"));
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "link-to-fifo.csv"));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.csv"));
    }

    // Exporting all lists into a folder where one of the files is a folder
    // writes none of the four and names the one.
    for (const char* name : {"logbook.csv", "airports.csv"}) {
        SCOPED_TRACE(name);
        const auto out = dir / "out" / name;
        std::filesystem::create_directories(out / name);
        WriteFile(out / "stats.csv", "older stats");
        const CliRun all = Cli({"--csv", "--output", out.string(), logbook});
        EXPECT_EQ(all.status, 1);
        EXPECT_EQ(all.err,
                  "quillmere-cli: cannot write " + (out / name).string() + ": Is a directory\n");
        EXPECT_EQ(Entries(out), (std::vector<std::string>{name, "stats.csv"}));
        EXPECT_EQ(ReadFile(out / "stats.csv"), "older stats");
    }
}

// A link to a regular file stays a link; the file it names gets the export.
TEST(OutputFailures, LinkToARegularFileIsFollowed) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    WriteFile(dir / "real" / "planes.csv", "older\r\n");
    std::filesystem::create_symlink(dir / "real" / "planes.csv", dir / "planes.csv");
    LogbookLists lists;
    lists.planes.AppendRow({"Cub", "1.0"});
    const auto path = dir / "planes.csv";
    ASSERT_TRUE(WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ','));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(dir / "real" / "planes.csv"), "Plane,Hours\r\nCub,1.0\r\n");
    EXPECT_EQ(Entries(dir / "real"), std::vector<std::string>{"planes.csv"});
}

// A replaced file keeps its permissions; one that no one may write (mode
// 0444) is left alone, also by root, who could write it; one that only
// others may write is left alone as a plain write would leave it.
TEST(OutputFailures, PermissionsOfTheReplacedFile) {
    TempDir dir;
    LogbookLists lists;
    lists.planes.AppendRow({"Cub", "1.0"});
    const auto path = dir / "planes.csv";
    WriteFile(path, "older\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ','));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    const std::string logbook = dir.Save(LogbookWriter().Flight({})).string();
    WriteFile(path, "older\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    quill::Result error;
    EXPECT_FALSE(error = WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ','));
    EXPECT_EQ(FailureTextOf(error), path.string() + ": the file is read-only");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--csv", "--table", "planes", "--output", path.string(), logbook},
             {"--table", "planes", "--output", path.string(), logbook},
         }) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "quillmere-cli: cannot write " + path.string() + ": the file is read-only\n");
    }
    ExpectUntouched(dir.Path(), {{"planes.csv", "older\r\n"}}, {"logbook.bin", "planes.csv"});

    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which may write another user's file";
    ASSERT_EQ(::chmod(path.c_str(), 0464), 0);
    EXPECT_FALSE(error = WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ','));
    EXPECT_EQ(FailureTextOf(error), path.string() + ": Permission denied");
    ExpectUntouched(dir.Path(), {{"planes.csv", "older\r\n"}}, {"logbook.bin", "planes.csv"});
}
