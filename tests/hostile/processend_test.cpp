// quillmere-cli as a real process in hostile surroundings: a standard output
// that cannot be written, a file size limit, a memory limit, and signals
// that end it mid-export. Each time: the exit status or signal a careful
// filter gives, one line on stderr, older files byte for byte or whole new
// ones, and no temporary file left.
#include "runprocess.h"
#include "smalltmpfs.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Sanitizers reserve terabytes of address space before main, which a limit
// on it forbids.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr const char* kOutputs[] = {"logbook.csv", "stats.csv", "planes.csv", "airports.csv"};

// A logbook of 300,000 flights (24 MB) made once by logbook-gen, whose
// exports take long enough to be caught midway, and a small one.
class ProcessEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        m_folder = new TempDir;
        const ProcessResult made = RunProcess({QUILL_GEN_PATH, "--flights", "300000", "--seed", "9",
                                               (*m_folder / "big.bin").string()},
                                              300);
        ASSERT_EQ(made.status, 0) << made.err;
        const ProcessResult small = RunProcess({QUILL_GEN_PATH, "--flights", "5000", "--seed", "9",
                                                (*m_folder / "small.bin").string()},
                                               300);
        ASSERT_EQ(small.status, 0) << small.err;
        // The complete exports, to hold every later file to.
        std::filesystem::create_directory(*m_folder / "whole");
        const ProcessResult whole =
            RunProcess({QUILL_CLI_PATH, "--csv", "-o", (*m_folder / "whole").string(), Big()}, 300);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const ProcessResult text = RunProcess(
            {QUILL_CLI_PATH, "-o", (*m_folder / "whole" / "tables.txt").string(), Big()}, 300);
        ASSERT_EQ(text.status, 0) << text.err;
    }
    static void TearDownTestSuite() {
        delete m_folder;
        m_folder = nullptr;
    }
    static std::string Big() { return (*m_folder / "big.bin").string(); }
    // 5,000 flights: every output well over the limits below.
    static std::string Small() { return (*m_folder / "small.bin").string(); }
    static std::string Whole(const std::string& name) {
        return ReadFile(*m_folder / "whole" / name);
    }

    // A folder holding an older version of every output.
    static void FillWithOlderFiles(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        for (const char* name : kOutputs)
            WriteFile(folder / name, std::string("older ") + name);
        WriteFile(folder / "tables.txt", "older tables.txt");
    }
    // Every output is its older version or the whole new one, and nothing
    // else is in the folder.
    // whole: the folder of the complete outputs, those of Big() by default.
    static void ExpectOlderOrWhole(const std::filesystem::path& folder,
                                   const std::filesystem::path& whole = {}) {
        std::vector<std::string> expected(std::begin(kOutputs), std::end(kOutputs));
        expected.push_back("tables.txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderEntries(folder), expected);
        for (const std::string& name : expected) {
            const std::string content = ReadFile(folder / name);
            const std::string complete = whole.empty() ? Whole(name) : ReadFile(whole / name);
            EXPECT_TRUE(content == "older " + name || content == complete)
                << name << " is neither older nor whole";
        }
    }

    // Every output is its older version, and nothing else is in the folder.
    static void ExpectOlder(const std::filesystem::path& folder) {
        std::vector<std::string> expected(std::begin(kOutputs), std::end(kOutputs));
        expected.push_back("tables.txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderEntries(folder), expected);
        for (const std::string& name : expected)
            EXPECT_EQ(ReadFile(folder / name), "older " + name);
    }

    static TempDir* m_folder;
};

TempDir* ProcessEnd::m_folder = nullptr;

void LimitFileSize(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_DFL); // as a shell leaves it
}

void OutputTo(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_WRONLY, 0644);
    ::dup2(fd, STDOUT_FILENO);
}

bool HasTemporaryFile(const std::filesystem::path& folder) {
    for (const std::string& name : FolderEntries(folder))
        if (name.find(".partial.") != std::string::npos)
            return true;
    return false;
}

} // namespace

// Standard output that cannot be written: exit status 1 and one line, for
// text and CSV alike; a closed pipe ends the program by SIGPIPE unless the
// caller ignores it.
TEST_F(ProcessEnd, StandardOutputThatCannotBeWritten) {
    TempDir dir;
    SmallTmpfs disk(dir / "disk");
    const std::string logbook = Small();
    const std::string before = ReadFile(logbook);
    int closedPipe[2];
    ASSERT_EQ(::pipe(closedPipe), 0);
    ::close(closedPipe[0]);

    struct Case {
        const char* name;
        std::function<void()> inChild;
        int status; // -1: ended by signal
        int signal;
        std::string err;
    };
    const std::string prefix = "quillmere-cli: cannot write standard output: ";
    const std::vector<Case> cases = {
        {"/dev/full", [] { OutputTo("/dev/full", 0); }, 1, 0, prefix + "No space left on device\n"},
        {"full disk", [&] { OutputTo((dir / "disk" / "out").string(), O_CREAT | O_TRUNC); }, 1, 0,
         prefix + "No space left on device\n"},
        {"file size limit",
         [&] {
             OutputTo((dir / "limited").string(), O_CREAT | O_TRUNC);
             LimitFileSize(16 * 1024);
         },
         1, 0, prefix + "File too large\n"},
        {"closed pipe", [&] { ::dup2(closedPipe[1], STDOUT_FILENO); }, -1, SIGPIPE, ""},
        {"closed pipe, SIGPIPE ignored",
         [&] {
             ::dup2(closedPipe[1], STDOUT_FILENO);
             ::signal(SIGPIPE, SIG_IGN);
         },
         1, 0, prefix + "Broken pipe\n"},
        {"the logbook itself (>>)", [&] { OutputTo(logbook, O_APPEND); }, 1, 0,
         prefix + "Is the logbook being read\n"},
    };
    for (const Case& c : cases) {
        if (std::string_view(c.name) == "full disk" && !disk.Mounted())
            continue; // skipped below, once the others have run
        for (const bool csv : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (csv ? ", csv" : ", text"));
            std::vector<std::string> args = {QUILL_CLI_PATH, "--table", "logbook", logbook};
            if (csv)
                args.insert(args.begin() + 1, "--csv");
            const ProcessResult run = RunProcess(args, 120, c.inChild);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.signal, c.signal);
            EXPECT_EQ(run.err, c.err);
        }
    }
    ::close(closedPipe[1]);
    EXPECT_EQ(ReadFile(logbook), before);
    if (!disk.Mounted())
        GTEST_SKIP() << "the full disk case: cannot mount a 64 KB tmpfs to fill: " << disk.Why();
}

// A file size limit is an ordinary write error: the file that reaches it is
// not replaced, nor is any other file of the export of all lists.
TEST_F(ProcessEnd, FileSizeLimit) {
    TempDir dir;
    const auto folder = dir / "out";
    FillWithOlderFiles(folder);
    for (const bool rfc4180 : {false, true}) {
        SCOPED_TRACE(rfc4180 ? "--rfc4180" : "plain");
        std::vector<std::string> args = {QUILL_CLI_PATH, "--csv", "-o", folder.string(), Big()};
        if (rfc4180)
            args.insert(args.begin() + 2, "--rfc4180");
        const ProcessResult all = RunProcess(args, 120, [] { LimitFileSize(64 * 1024); });
        EXPECT_EQ(all.status, 1);
        EXPECT_EQ(all.err, "quillmere-cli: cannot write " + (folder / "logbook.csv").string() +
                               ": File too large\n");
        ExpectOlder(folder);
    }

    const auto text = folder / "tables.txt";
    const ProcessResult run = RunProcess({QUILL_CLI_PATH, "-o", text.string(), Big()}, 120,
                                         [] { LimitFileSize(64 * 1024); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quillmere-cli: cannot write " + text.string() + ": File too large\n");
    EXPECT_EQ(ReadFile(text), "older tables.txt");
    ExpectOlderOrWhole(folder);
}

// SIGINT, SIGTERM and SIGHUP while a temporary file is being written: the
// program ends by that signal, and the temporary files are gone.
TEST_F(ProcessEnd, SignalsMidExport) {
    TempDir dir;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool csv : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(signalNumber)) + (csv ? ", csv" : ", text"));
            const auto folder = dir / (std::to_string(signalNumber) + (csv ? "csv" : "text"));
            FillWithOlderFiles(folder);
            std::vector<std::string> args = {QUILL_CLI_PATH, "--csv", "-o", folder.string(), Big()};
            if (!csv)
                args = {QUILL_CLI_PATH, "-o", (folder / "tables.txt").string(), Big()};
            bool sent = false;
            const ProcessResult run = RunProcess(args, 120, {}, [&](pid_t child) {
                if (sent || !HasTemporaryFile(folder))
                    return;
                // Stopped, so that the file cannot be finished meanwhile.
                StopProcess(child);
                if (HasTemporaryFile(folder)) {
                    ::kill(child, signalNumber);
                    sent = true;
                }
                ::kill(child, SIGCONT);
            });
            ASSERT_TRUE(sent) << "the export ended before its temporary file was seen";
            EXPECT_EQ(run.signal, signalNumber);
            EXPECT_EQ(run.err, "");
            ExpectOlderOrWhole(folder);
        }
    }
}

// Memory running out midway (a limit on the address space, raised until both
// exports succeed) ends the program with exit status 1 and one line, never
// an abort, and leaves no temporary file.
// The tool keeps nothing per flight: what grows with the logbook is the set
// of its aircraft and airports. A logbook whose every flight has an aircraft
// of its own needs memory, which the lower limits below deny.
TEST_F(ProcessEnd, MemoryLimit) {
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer build reserves its shadow memory before main, which a limit "
                        "on the address space forbids";
    TempDir dir;
    const auto titles = (dir / "titles.bin").string();
    const auto whole = dir / "whole";
    std::filesystem::create_directory(whole);
    ASSERT_EQ(
        RunProcess(
            {QUILL_GEN_PATH, "--flights", "300000", "--seed", "9", "--unique-titles", titles}, 300)
            .status,
        0);
    ASSERT_EQ(RunProcess({QUILL_CLI_PATH, "--csv", "-o", whole.string(), titles}, 300).status, 0);
    ASSERT_EQ(
        RunProcess({QUILL_CLI_PATH, "-o", (whole / "tables.txt").string(), titles}, 300).status, 0);
    bool ranOut = false;
    bool written = false;
    for (rlim_t megabytes = 64; megabytes <= 512 && !written; megabytes += 32) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const auto folder = dir / std::to_string(megabytes);
        FillWithOlderFiles(folder);
        const auto limit = [megabytes] {
            const rlimit bytes{megabytes << 20, megabytes << 20};
            ::setrlimit(RLIMIT_AS, &bytes);
        };
        written = true;
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {QUILL_CLI_PATH, "--csv", "-o", folder.string(), titles},
                 {QUILL_CLI_PATH, "-o", (folder / "tables.txt").string(), titles}}) {
            const ProcessResult run = RunProcess(args, 120, limit);
            written = written && run.status == 0;
            if (run.status == 127)
                continue; // the program's libraries did not fit: not yet started
            EXPECT_EQ(run.signal, 0) << run.err;
            if (run.status != 0) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.err, "quillmere-cli: out of memory\n");
                ranOut = true;
            }
            ExpectOlderOrWhole(folder, whole);
        }
    }
    EXPECT_TRUE(ranOut) << "no limit made the export run out of memory";
}

namespace {

// The steps of an export of all lists where QUILLMERE_TEST_STEP catches it,
// in order; each "placed" one with the four files ending in place.
const char* const kExportSteps[] = {
    "opened logbook.csv", "opened stats.csv", "opened planes.csv", "opened airports.csv", "written",
    "placed logbook.csv", "placed stats.csv", "placed planes.csv", "placed airports.csv",
};

bool Placing(std::string_view step) {
    return step.starts_with("placed ");
}

} // namespace

// Memory running out at any step of an export of all lists (the step throws
// what a failed allocation throws): exit status 1, one line, and all four
// older files as they were, also once some were in place.
TEST_F(ProcessEnd, AllOrNothingWhenAnExportStepThrows) {
    TempDir dir;
    for (const char* step : kExportSteps) {
        SCOPED_TRACE(step);
        const auto folder = dir / step;
        FillWithOlderFiles(folder);
        const std::string hook = std::string("throw ") + step;
        const ProcessResult run =
            RunProcess({QUILL_CLI_PATH, "--csv", "-o", folder.string(), Big()}, 120,
                       [&] { ::setenv("QUILLMERE_TEST_STEP", hook.c_str(), 1); });
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "quillmere-cli: out of memory\n");
        ExpectOlder(folder);
    }
}

// SIGINT (Ctrl+C) at each step of an export of all lists: the program ends
// by it, and the folder holds the four older files, or, once the files have
// begun to go in place, the four new ones: the signal waits until they are
// all in. No temporary file is left either way.
TEST_F(ProcessEnd, SignalAtEachStepOfAnExportOfAllLists) {
    TempDir dir;
    for (const char* step : kExportSteps) {
        // Two of the steps in place, each of which holds the signal for the
        // hook's pause: the first file in, and the last.
        if (Placing(step) && std::string_view(step) != "placed logbook.csv" &&
            std::string_view(step) != "placed airports.csv")
            continue;
        SCOPED_TRACE(step);
        const auto folder = dir / step;
        FillWithOlderFiles(folder);
        const std::string hook = std::string("pause ") + step;
        const auto said = dir / (std::string(step) + ".err");
        bool sent = false;
        const ProcessResult run = RunProcess(
            {QUILL_CLI_PATH, "--csv", "-o", folder.string(), Big()}, 120,
            [&] {
                ::setenv("QUILLMERE_TEST_STEP", hook.c_str(), 1);
                OutputTo(said.string(), O_CREAT | O_TRUNC);
                ::dup2(STDOUT_FILENO, STDERR_FILENO);
            },
            [&](pid_t child) {
                if (!sent &&
                    ReadFile(said).starts_with("quillmere: paused at " + std::string(step))) {
                    ::kill(child, SIGINT);
                    sent = true;
                }
            });
        ASSERT_TRUE(sent) << "the export never paused at its step: " << ReadFile(said);
        EXPECT_EQ(run.signal, SIGINT);
        std::vector<std::string> expected(std::begin(kOutputs), std::end(kOutputs));
        expected.push_back("tables.txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderEntries(folder), expected);
        for (const char* name : kOutputs)
            EXPECT_EQ(ReadFile(folder / name),
                      Placing(step) ? Whole(name) : "older " + std::string(name))
                << name;
    }
}

namespace {

// A chain of folders whose path is longer than the system takes in one
// call (PATH_MAX, 4096 bytes), made and read one folder at a time.
class DeepFolder {
public:
    explicit DeepFolder(const std::filesystem::path& base) {
        m_fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < 20; ++level) {
            const std::string name = std::string(240, static_cast<char>('a' + level));
            ::mkdirat(m_fd, name.c_str(), 0755);
            m_parents.push_back(m_fd);
            m_fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            m_relative /= name;
        }
    }
    // Removed from the bottom up: a removal by path would be too long.
    ~DeepFolder() {
        for (const std::string& name : Entries())
            ::unlinkat(m_fd, name.c_str(), 0);
        ::close(m_fd);
        auto name = m_relative.end();
        while (!m_parents.empty()) {
            --name;
            ::unlinkat(m_parents.back(), name->c_str(), AT_REMOVEDIR);
            ::close(m_parents.back());
            m_parents.pop_back();
        }
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // From the base folder: longer than PATH_MAX.
    const std::filesystem::path& Relative() const { return m_relative; }

    void Write(const std::string& name, const std::string& bytes) const {
        const int fd = ::openat(m_fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        ::close(fd);
    }
    std::string Read(const std::string& name) const {
        const int fd = ::openat(m_fd, name.c_str(), O_RDONLY | O_CLOEXEC);
        std::string bytes;
        char buffer[4096];
        for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(got));
        ::close(fd);
        return bytes;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        DIR* folder = ::fdopendir(::dup(m_fd));
        ::rewinddir(folder);
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(folder);
        std::sort(names.begin(), names.end());
        return names;
    }
    // In the child: its working folder, reached one folder at a time.
    void EnterFrom(const std::filesystem::path& base) const {
        if (::chdir(base.c_str()) != 0)
            ::_exit(98);
        for (const auto& name : m_relative)
            if (::chdir(name.c_str()) != 0)
                ::_exit(98);
    }

private:
    int m_fd = -1;
    std::vector<int> m_parents;
    std::filesystem::path m_relative;
};

} // namespace

// A temporary file whose path is longer than PATH_MAX, open and being
// written when SIGTERM comes: it is removed all the same, whether the long
// path is the working folder's or the one given.
TEST_F(ProcessEnd, SignalMidExportUnderALongPath) {
    TempDir dir;
    const DeepFolder deep(dir.Path());
    ASSERT_GT((dir.Path() / deep.Relative()).native().size(), std::size_t{PATH_MAX});
    struct Case {
        const char* name;
        std::string output;
        std::function<void()> inChild;
    };
    const std::vector<Case> cases = {
        {"a long working folder", "tables.txt", [&] { deep.EnterFrom(dir.Path()); }},
        {"a long path given", (deep.Relative() / "tables.txt").string(),
         [&] {
             if (::chdir(dir.Path().c_str()) != 0)
                 ::_exit(98);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deep.Write("tables.txt", "older tables.txt");
        const auto hasTemporary = [&] {
            for (const std::string& name : deep.Entries())
                if (name.find(".partial.") != std::string::npos)
                    return true;
            return false;
        };
        bool sent = false;
        const ProcessResult run =
            RunProcess({QUILL_CLI_PATH, "-o", c.output, Big()}, 120, c.inChild, [&](pid_t child) {
                if (sent || !hasTemporary())
                    return;
                StopProcess(child);
                if (hasTemporary()) {
                    ::kill(child, SIGTERM);
                    sent = true;
                }
                ::kill(child, SIGCONT);
            });
        ASSERT_TRUE(sent) << "the export ended before its temporary file was seen: " << run.err;
        EXPECT_EQ(run.signal, SIGTERM);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(deep.Entries(), std::vector<std::string>{"tables.txt"});
        EXPECT_EQ(deep.Read("tables.txt"), "older tables.txt");
    }
}
