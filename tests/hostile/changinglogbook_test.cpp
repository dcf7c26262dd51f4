// The logbook changed by another process while quillmere-cli reads it, as
// the simulator saves it: touched, grown, or replaced by a new file moved
// over it. Whatever the output (a file, a link to the logbook in an export
// of all lists, the report, standard output), the file that was read and the
// file that now stands at its path keep their bytes.
#include "runprocess.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A logbook large enough (24 MB) that its read is caught midway, made once.
class ChangedWhileRead : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        m_folder = new TempDir;
        const ProcessResult made = RunProcess({QUILL_GEN_PATH, "--flights", "300000", "--seed", "5",
                                               (*m_folder / "big.bin").string()},
                                              300);
        ASSERT_EQ(made.status, 0) << made.err;
        m_big = new std::string(ReadFile(*m_folder / "big.bin"));
    }
    static void TearDownTestSuite() {
        delete m_folder;
        delete m_big;
        m_folder = nullptr;
        m_big = nullptr;
    }
    static const std::string& Big() { return *m_big; }

    static TempDir* m_folder;
    static std::string* m_big;
};

TempDir* ChangedWhileRead::m_folder = nullptr;
std::string* ChangedWhileRead::m_big = nullptr;

// Whether the process has the file open for reading only (its standard
// output may be the same file, opened for writing).
bool ReadsFile(pid_t process, const std::filesystem::path& file) {
    const std::filesystem::path fds = "/proc/" + std::to_string(process) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path(), gone) != file)
            continue;
        std::ifstream info("/proc/" + std::to_string(process) + "/fdinfo/" +
                           entry.path().filename().string());
        std::string key;
        std::string flags;
        while (info >> key >> flags) {
            if (key == "flags:" && (std::stoul(flags, nullptr, 8) & O_ACCMODE) == O_RDONLY)
                return true;
        }
    }
    return false;
}

void SetModified(const std::filesystem::path& path, std::time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void AppendTo(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file << bytes;
}

} // namespace

TEST_F(ChangedWhileRead, NeitherTheFileReadNorTheFileNowAtItsPathIsWritten) {
    TempDir dir;
    const auto logbook = dir / "lb.bin";
    const auto fresh = dir / "new.bin";
    const auto folder = dir / "exports";
    const std::string freshBytes = "the simulator's new save";
    const std::string record(64, '\x05');
    const std::string refusal = ": Is the logbook being read\n";

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> prepare;           // before the run
        std::function<void()> inChild;           // standard output
        std::function<void()> change;            // while the logbook is read
        std::string err;                         // the one line on stderr
        std::function<std::string()> logbookNow; // the bytes at the logbook's path after
    };
    const auto touch = [&] { SetModified(logbook, 1700000000); };
    const auto grow = [&] { AppendTo(logbook, record); };
    const auto replace = [&] {
        WriteFile(fresh, freshBytes);
        std::filesystem::rename(fresh, logbook);
    };
    const auto unchanged = [&] { return Big(); };
    const auto grown = [&] { return Big() + record; };
    const auto replaced = [&] { return freshBytes; };
    std::string movedBytes; // the file moved over the logbook, as it was moved
    const auto appendStandardOutput = [](const std::filesystem::path& path) {
        return [path] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
            ::dup2(fd, STDOUT_FILENO);
        };
    };
    const std::string out = logbook.string();
    const std::string cannotWrite = "quillmere-cli: cannot write " + out + refusal;
    const std::vector<Case> cases = {
        {"--output, touched",
         {"--csv", "--table", "planes", "--output", out, out},
         {},
         {},
         touch,
         cannotWrite,
         unchanged},
        {"--output, a record appended",
         {"--csv", "--table", "planes", "--output", out, out},
         {},
         {},
         grow,
         cannotWrite,
         grown},
        {"--output, a new file moved over it",
         {"--csv", "--table", "planes", "--output", out, out},
         {},
         {},
         replace,
         cannotWrite,
         replaced},
        {"text --output, a new file moved over it",
         {"--table", "stats", "--output", out, out},
         {},
         {},
         replace,
         cannotWrite,
         replaced},
        {"--report, touched", {"--report", out, out}, {}, {}, touch, cannotWrite, unchanged},
        {"--report, a new file moved over it",
         {"--report", out, out},
         {},
         {},
         replace,
         cannotWrite,
         replaced},
        {"a link in an export of all lists, touched",
         {"--csv", "--output", folder.string(), out},
         [&] {
             std::filesystem::create_directory(folder);
             std::filesystem::create_symlink("../lb.bin", folder / "stats.csv");
         },
         {},
         touch,
         "quillmere-cli: cannot write " + (folder / "stats.csv").string() + refusal,
         unchanged},
        {"standard output appended to it, touched",
         {"--csv", "--table", "logbook", out},
         {},
         appendStandardOutput(logbook),
         touch,
         "quillmere-cli: cannot write standard output" + refusal,
         unchanged},
        // Rows written before the move went to a file that was not the
        // logbook then; the file must not grow once it is.
        {"standard output appended to a file moved over it",
         {"--csv", "--table", "logbook", out},
         [&] { WriteFile(fresh, freshBytes); },
         appendStandardOutput(fresh),
         [&] {
             movedBytes = ReadFile(fresh);
             std::filesystem::rename(fresh, logbook);
         },
         "quillmere-cli: cannot write standard output" + refusal,
         [&] { return movedBytes; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        WriteFile(logbook, Big());
        if (c.prepare)
            c.prepare();
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), QUILL_CLI_PATH);
        bool changed = false;
        const ProcessResult run = RunProcess(args, 120, c.inChild, [&](pid_t child) {
            if (changed || !ReadsFile(child, logbook))
                return;
            // Stopped, so that the read cannot end meanwhile.
            StopProcess(child);
            if (ReadsFile(child, logbook)) {
                c.change();
                changed = true;
            }
            ::kill(child, SIGCONT);
        });
        ASSERT_TRUE(changed) << "the read ended before the logbook could be changed";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        const std::string now = ReadFile(logbook);
        const std::string expected = c.logbookNow();
        // Said in full when it fails: a write begun before the change shows
        // as the expected bytes followed by at most one block, a later one
        // as more.
        EXPECT_TRUE(now == expected)
            << "the logbook's path was written: " << now.size() << " bytes where "
            << expected.size() << " were expected"
            << (now.compare(0, expected.size(), expected) == 0 ? ", the expected ones first" : "");
        for (const std::string& name : FolderEntries(dir.Path()))
            EXPECT_EQ(name.find(".partial."), std::string::npos) << name;
        // The export of all lists puts none of its files in place.
        if (std::filesystem::exists(folder)) {
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"stats.csv"});
            EXPECT_TRUE(std::filesystem::is_symlink(folder / "stats.csv"));
        }
    }
}

// A logbook cut or rewritten between the two readings of an output that
// measures every flight before it writes the first: nothing is written or
// replaced, and the one line says why. The test hook pauses the program
// between the readings.
TEST_F(ChangedWhileRead, BetweenTheTwoReadingsNothingIsWritten) {
    TempDir dir;
    const auto logbook = dir / "lb.bin";
    const auto said = dir / "said.txt";
    const std::string older = "an older output";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::filesystem::path output;
    };
    const Case cases[] = {
        {"aligned text",
         {QUILL_CLI_PATH, "--output", (dir / "tables.txt").string()},
         dir / "tables.txt"},
        {"workbook",
         {QUILL_CLI_PATH, "--workbook", (dir / "book.xlsx").string()},
         dir / "book.xlsx"},
    };
    for (const Case& c : cases) {
        for (const bool cut : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (cut ? ", cut" : ", rewritten"));
            WriteFile(logbook, Big());
            WriteFile(c.output, older);
            std::filesystem::remove(said); // no pause of the run before
            std::vector<std::string> args = c.args;
            args.push_back(logbook.string());
            bool changed = false;
            const ProcessResult run = RunProcess(
                args, 120,
                [&] {
                    ::setenv("QUILLMERE_TEST_STEP", "pause read once", 1);
                    const int fd = ::open(said.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
                    ::dup2(fd, STDERR_FILENO);
                },
                [&](pid_t) {
                    if (changed || !ReadFile(said).starts_with("quillmere: paused at read once"))
                        return;
                    if (cut) {
                        std::filesystem::resize_file(logbook, 50000);
                    } else {
                        std::string other = Big();
                        other[other.size() / 2] ^= 0x20;
                        // In place, as a simulator that rewrites its file.
                        std::fstream file(logbook, std::ios::binary | std::ios::in | std::ios::out);
                        file.write(other.data(), static_cast<std::streamsize>(other.size()));
                    }
                    changed = true;
                });
            ASSERT_TRUE(changed) << "the program never paused between its readings: "
                                 << ReadFile(said);
            EXPECT_EQ(run.status, 1);
            const std::string err = ReadFile(said);
            EXPECT_EQ(err.substr(err.find('\n') + 1),
                      "quillmere-cli: " + logbook.string() +
                          " changed while it was read; nothing was written.\n");
            EXPECT_EQ(ReadFile(c.output), older);
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
                EXPECT_EQ(entry.path().filename().string().find(".partial."), std::string::npos)
                    << "a temporary file was left: " << entry.path();
        }
    }
}
