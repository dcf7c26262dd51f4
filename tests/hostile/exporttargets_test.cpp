// Where an export lands: never on the logbook being read, through links as a
// shell redirect follows them but not through another user's link in a
// sticky folder, into a temporary file that is private from its first
// instant, whatever the length of the target's name.
#include "clirun.h"
#include "core/logbooklists.h"
#include "export/alllistsexport.h"
#include "export/atomicfile.h"
#include "export/delimitedwriter.h"
#include "formats/streamedpass.h"
#include "runprocess.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using quill::testing::Cli;
using quill::testing::CliRun;
using quill::testing::LogbookWriter;

namespace {

constexpr uid_t kOtherUser = 4242;
constexpr uid_t kThirdUser = 4343;

std::string Logbook(const TempDir& dir) {
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 20, .seed = 3});
    return dir.Save(writer).string();
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

// The logbook named as an output, by its path, through a link, or by a hard
// link: refused before anything is written, also in the text output; in an
// export of all lists that one file, and so none of the four.
TEST(ExportTargets, TheLogbookIsNeverWritten) {
    TempDir dir;
    const std::string logbook = Logbook(dir);
    const std::string before = ReadFile(logbook);
    std::filesystem::create_symlink(logbook, dir / "link.bin");
    std::filesystem::create_hard_link(logbook, dir / "hard.bin");
    for (const char* name : {"logbook.bin", "link.bin", "hard.bin"}) {
        for (const bool csv : {true, false}) {
            SCOPED_TRACE(std::string(name) + (csv ? " csv" : " text"));
            const std::string output = (dir / name).string();
            std::vector<std::string> args = {"--table", "planes", "--output", output, logbook};
            if (csv)
                args.insert(args.begin(), "--csv");
            const CliRun run = Cli(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err,
                      "quillmere-cli: cannot write " + output + ": Is the logbook being read\n");
            EXPECT_EQ(ReadFile(logbook), before);
        }
    }
    EXPECT_EQ(FolderEntries(dir.Path()),
              (std::vector<std::string>{"hard.bin", "link.bin", "logbook.bin"}));

    const auto out = dir / "out";
    std::filesystem::create_directory(out);
    std::filesystem::create_hard_link(logbook, out / "logbook.csv");
    const CliRun all = Cli({"--csv", "--output", out.string(), logbook});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.err, "quillmere-cli: cannot write " + (out / "logbook.csv").string() +
                           ": Is the logbook being read\n");
    EXPECT_EQ(ReadFile(logbook), before);
    EXPECT_EQ(FolderEntries(out), std::vector<std::string>{"logbook.csv"});
}

// A logbook that the export of all lists would write over in its own
// folder: that one file is refused, and with it the other three, also when
// a date range makes the export replace every file.
TEST(ExportTargets, TheLogbookInTheFolderOfAnExportOfAllLists) {
    TempDir dir;
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 20, .seed = 3});
    struct Case {
        const char* name;
        std::vector<std::string> range;
        void (*place)(const std::filesystem::path& logbook, const std::filesystem::path& target);
    };
    const Case cases[] = {{"the logbook itself", {}, nullptr},
                          {"the logbook itself, a range", {"--from", "1990-01-01"}, nullptr},
                          {"a link to it", {}, [](const auto& logbook, const auto& target) {
                               std::filesystem::create_symlink(logbook, target);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir / c.name;
        std::filesystem::create_directory(folder);
        auto logbook = folder / "logbook.csv";
        if (c.place) {
            logbook = dir.Save(writer, std::string(c.name) + ".bin");
            c.place(logbook, folder / "logbook.csv");
        } else {
            writer.Save(logbook);
        }
        const std::string before = ReadFile(logbook);
        std::vector<std::string> args = {"--csv", "--output", folder.string(), logbook.string()};
        args.insert(args.end(), c.range.begin(), c.range.end());
        const CliRun all = Cli(args);
        EXPECT_EQ(all.status, 1);
        EXPECT_EQ(all.err, "quillmere-cli: cannot write " + (folder / "logbook.csv").string() +
                               ": Is the logbook being read\n");
        EXPECT_EQ(ReadFile(logbook), before);
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"logbook.csv"});
    }
}

// A target that is no file being read when its export is opened but is one
// by the time the export is put in place is refused then: the logbook
// opened after the export (or linked or moved there meanwhile) keeps its
// bytes and no temporary file is left. Any other file put there meanwhile
// is replaced as usual.
TEST(ExportTargets, ATargetThatBecomesTheLogbookIsRefusedWhenPutInPlace) {
    TempDir dir;
    const std::string logbookBytes = ReadFile(Logbook(dir));
    struct Case {
        const char* name;
        bool refused;
        // Before the export is opened, and between its opening and its end.
        std::function<void(const std::filesystem::path&target)> before, meanwhile;
    };
    std::vector<std::unique_ptr<LogbookFile>> opened;
    const auto readAsLogbook = [&](const std::filesystem::path& path) {
        opened.push_back(std::make_unique<LogbookFile>());
        ASSERT_TRUE(opened.back()->Open(path));
    };
    const auto logbookBeside = [&](const std::filesystem::path& target) {
        const auto logbook = target.parent_path() / "logbook.bin";
        WriteFile(logbook, logbookBytes);
        readAsLogbook(logbook);
        return logbook;
    };
    const Case cases[] = {
        {"read only after the export was opened", true,
         [&](const auto& target) { WriteFile(target, logbookBytes); },
         [&](const auto& target) { readAsLogbook(target); }},
        {"hard-linked there meanwhile",
         true,
         {},
         [&](const auto& target) {
             std::filesystem::create_hard_link(logbookBeside(target), target);
         }},
        {"moved there over an older file meanwhile", true,
         [&](const auto& target) { WriteFile(target, "older"); },
         [&](const auto& target) { std::filesystem::rename(logbookBeside(target), target); }},
        {"another file put there meanwhile",
         false,
         {},
         [&](const auto& target) {
             logbookBeside(target);
             WriteFile(target, "another");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir / c.name;
        std::filesystem::create_directory(folder);
        const auto target = folder / "out.csv";
        if (c.before)
            c.before(target);
        AtomicFile file;
        ASSERT_TRUE(file.Open(target));
        ASSERT_TRUE(file.Write("new\r\n"));
        c.meanwhile(target);
        const Result committed = file.Commit();
        EXPECT_EQ(committed.Ok(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(FailureTextOf(committed), target.string() + ": Is the logbook being read");
            EXPECT_EQ(ReadFile(target), logbookBytes);
        } else {
            EXPECT_EQ(ReadFile(target), "new\r\n");
        }
        for (const std::string& name : FolderEntries(folder))
            EXPECT_EQ(name.find(".partial."), std::string::npos) << name;
    }
}

// The logbook read stays refused under any name that still leads to it,
// also once its own name is gone; a file that no name leads to any more is
// let go, so the numbers of files removed meanwhile (other logbooks read
// and deleted) do not have new files refused.
TEST(ExportTargets, TheLogbookReadIsKnownWhileANameLeadsToIt) {
    TempDir dir;
    const auto logbook = std::filesystem::path(Logbook(dir));
    const std::string bytes = ReadFile(logbook);
    LogbookFile input;
    ASSERT_TRUE(input.Open(logbook));
    std::filesystem::create_hard_link(logbook, dir / "kept.csv");
    std::filesystem::remove(logbook);
    AtomicFile kept;
    EXPECT_EQ(kept.Open(dir / "kept.csv"),
              Result(Failure{dir / "kept.csv", "Is the logbook being read"}));
    EXPECT_EQ(ReadFile(dir / "kept.csv"), bytes);

    // Many logbooks read and removed, then as many files made: none is
    // taken for one of them.
    for (int i = 0; i < 50; ++i) {
        const auto read = dir / ("read" + std::to_string(i) + ".bin");
        WriteFile(read, bytes);
        LogbookFile file;
        ASSERT_TRUE(file.Open(read));
        std::filesystem::remove(read);
    }
    for (int i = 0; i < 50; ++i) {
        const auto made = dir / ("made" + std::to_string(i) + ".csv");
        WriteFile(made, "older");
        AtomicFile file;
        ASSERT_EQ(file.Open(made), Result());
        ASSERT_TRUE(file.Write("new"));
        EXPECT_EQ(file.Commit(), Result());
    }
}

// The export of all lists opened before the logbook it is given (the order
// its callers are asked to keep the other way round) still never replaces
// the logbook: logbook.csv is refused when it is put in place, and the
// other three, older files of their own, stay as they were.
TEST(ExportTargets, AnExportOfAllListsOpenedBeforeItsLogbook) {
    TempDir dir;
    const auto logbook = dir / "logbook.csv";
    std::filesystem::copy_file(Logbook(dir), logbook);
    const std::string before = ReadFile(logbook);
    WriteFile(dir / "planes.csv", "older planes");
    AllListsExport files(dir.Path(), ';');
    files.Open();
    LogbookFile input;
    ASSERT_TRUE(input.Open(logbook));
    LogbookLists lists;
    LogbookSummary summary;
    StreamLogbook(input, lists, summary, ';', files.FlightLines());
    EXPECT_EQ(lists.statistics.GetItemText(0, 1), "20"); // flights
    EXPECT_EQ(files.Finish(lists), Result(Failure{logbook, "Is the logbook being read"}));
    EXPECT_EQ(ReadFile(logbook), before);
    EXPECT_EQ(ReadFile(dir / "planes.csv"), "older planes");
    EXPECT_EQ(FolderEntries(dir.Path()),
              (std::vector<std::string>{"logbook.bin", "logbook.csv", "planes.csv"}));
}

// Links as targets: a dangling link gets the file it names created, as a
// shell redirect does, and stays a link; a chain of relative links is
// followed to its end; a loop is an error.
TEST(ExportTargets, Links) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_symlink("real/new.csv", dir / "dangling.csv");
    std::filesystem::create_symlink("../chain2.csv", dir / "real" / "chain1.csv");
    std::filesystem::create_symlink("real/end.csv", dir / "chain2.csv");
    WriteFile(dir / "real" / "end.csv", "older\r\n");
    std::filesystem::create_symlink("loop2.csv", dir / "loop1.csv");
    std::filesystem::create_symlink("loop1.csv", dir / "loop2.csv");
    LogbookLists lists;
    lists.planes.AppendRow({"Cub", "1.0"});
    const std::string expected = "Plane,Hours\r\nCub,1.0\r\n";

    struct Case {
        const char* name;
        const char* error; // empty when written
        const char* receives;
    };
    for (const Case& c :
         {Case{"dangling.csv", "", "real/new.csv"}, Case{"real/chain1.csv", "", "real/end.csv"},
          Case{"loop1.csv", "Too many levels of symbolic links", ""}}) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        const Result written =
            WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ',');
        EXPECT_EQ(written.Ok(), *c.error == '\0');
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        if (written) {
            EXPECT_EQ(ReadFile(dir / c.receives), expected);
        } else {
            EXPECT_EQ(FailureTextOf(written), path.string() + ": " + c.error);
        }
    }
    EXPECT_EQ(
        FolderEntries(dir.Path()),
        (std::vector<std::string>{"chain2.csv", "dangling.csv", "loop1.csv", "loop2.csv", "real"}));
    EXPECT_EQ(FolderEntries(dir / "real"),
              (std::vector<std::string>{"chain1.csv", "end.csv", "new.csv"}));
}

namespace {

// The program as another user runs it: copied into a folder everyone can
// reach, since the build may lie under a folder only its owner enters.
std::string ProgramForEveryone(const TempDir& dir) {
    const auto program = dir / "quillmere-cli";
    std::filesystem::copy_file(QUILL_CLI_PATH, program,
                               std::filesystem::copy_options::overwrite_existing);
    ::chmod(program.c_str(), 0755);
    return program.string();
}

ProcessResult RunAs(uid_t caller, const std::vector<std::string>& args) {
    return RunProcess(args, 60, [caller] {
        if (caller != 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(caller) != 0 || ::setuid(caller) != 0))
            ::_exit(99);
    });
}

} // namespace

// In a world-writable sticky folder a link is followed only when it belongs
// to the caller or to the folder's owner, whatever fs.protected_symlinks
// says; elsewhere any link is followed. Run as root, with a second user id
// for the caller in a child process.
TEST(ExportTargets, LinksInAStickyFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "links owned by other users can only be made as root";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string program = ProgramForEveryone(dir);
    const std::string logbook = Logbook(dir);
    ASSERT_EQ(::chmod(logbook.c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "victim");
    const auto victim = dir / "victim" / "precious.csv";

    struct Case {
        mode_t folderMode;
        uid_t linkOwner;
        uid_t caller;
        bool followed;
    };
    for (const Case& c :
         {Case{01777, kOtherUser, 0, false}, Case{01777, 0, 0, true},
          Case{01777, kOtherUser, kOtherUser, true}, Case{01777, kThirdUser, kOtherUser, false},
          Case{01777, 0, kOtherUser, true}, Case{0777, kOtherUser, 0, true}}) {
        SCOPED_TRACE("folder " + std::to_string(c.folderMode) + ", link of " +
                     std::to_string(c.linkOwner) + ", caller " + std::to_string(c.caller));
        const auto shared = dir / "shared";
        std::filesystem::remove_all(shared);
        std::filesystem::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        WriteFile(victim, "older\r\n");
        ASSERT_EQ(::chown(victim.c_str(), c.caller, c.caller), 0);
        ASSERT_EQ(::chown((dir / "victim").c_str(), c.caller, c.caller), 0);
        const auto link = shared / "planes.csv";
        std::filesystem::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        const ProcessResult run = RunAs(
            c.caller, {program, "--csv", "--table", "planes", "--output", link.string(), logbook});
        if (c.followed) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(ReadFile(victim), "older\r\n");
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err,
                      "quillmere-cli: cannot write " + link.string() + ": Permission denied\n");
            EXPECT_EQ(ReadFile(victim), "older\r\n");
        }
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(FolderEntries(shared), std::vector<std::string>{"planes.csv"});
        EXPECT_EQ(FolderEntries(dir / "victim"), std::vector<std::string>{"precious.csv"});
    }
}

// The same rule for a link anywhere on the path: the export folder of all
// lists, a folder on the way to a file or a report, a link inside the
// folder a link led to. Another user's link in a sticky folder is not
// followed (nothing in the folder it names changes, no lock is taken there);
// the caller's own is.
TEST(ExportTargets, LinksOnThePathInAStickyFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "links owned by other users can only be made as root";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string program = ProgramForEveryone(dir);
    const std::string logbook = Logbook(dir);
    ASSERT_EQ(::chmod(logbook.c_str(), 0644), 0);
    const auto sticky = dir / "sticky";
    const auto victim = dir / "victim";
    const auto link = sticky / "exports";
    const std::vector<std::string> olderFiles = {"logbook.csv", "planes.csv", "report.html"};
    const std::string denied = ": Permission denied\n";
    const std::string cannot = "quillmere-cli: cannot write " + link.string();

    struct Case {
        const char* name;
        uid_t linkOwner;
        std::vector<std::string> args;
        std::string err; // empty: followed and written
    };
    const std::vector<Case> cases = {
        {"export of all lists into it",
         kOtherUser,
         {"--csv", "--output", link.string()},
         cannot + "/logbook.csv" + denied},
        {"a folder on the way to a file",
         kOtherUser,
         {"--csv", "--table", "planes", "--output", (link / "planes.csv").string()},
         cannot + "/planes.csv" + denied},
        {"a folder on the way to a report",
         kOtherUser,
         {"--report", (link / "report.html").string()},
         cannot + "/report.html" + denied},
        {"a folder named with a trailing part after it",
         kOtherUser,
         {"--csv", "--table", "planes", "--output", (link / ".." / "x.csv").string()},
         cannot + "/../x.csv" + denied},
        {"the caller's own link", 0, {"--csv", "--output", link.string()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(sticky);
        std::filesystem::remove_all(victim);
        std::filesystem::create_directory(sticky);
        ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
        std::filesystem::create_directory(victim);
        for (const std::string& name : olderFiles)
            WriteFile(victim / name, "older");
        std::filesystem::create_symlink(victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        std::vector<std::string> args = c.args;
        args.insert(args.begin(), program);
        args.push_back(logbook);
        const ProcessResult run = RunAs(0, args);
        if (c.err.empty()) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(ReadFile(victim / "planes.csv"), "older");
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(FolderEntries(victim), olderFiles);
        for (const std::string& name : olderFiles)
            EXPECT_EQ(ReadFile(victim / name), "older") << name;
        EXPECT_EQ(FolderEntries(sticky), std::vector<std::string>{"exports"});
        EXPECT_EQ(FolderEntries(dir.Path()),
                  (std::vector<std::string>{"logbook.bin", "quillmere-cli", "sticky", "victim"}));
    }
}

// The temporary file is the owner's alone while it is written, whatever the
// umask; the finished file then has the replaced file's mode, owner and
// group, or for a new file 0666 less the umask.
TEST(ExportTargets, PermissionsOfTheTemporaryAndFinishedFile) {
    TempDir dir;
    LogbookLists lists;
    lists.planes.AppendRow({"Cub", "1.0"});

    struct Case {
        mode_t umask;
        mode_t older; // 0: no older file
        mode_t finished;
    };
    for (const Case& c :
         {Case{0, 0, 0666}, Case{027, 0, 0640}, Case{0, 0604, 0604}, Case{077, 0664, 0664}}) {
        SCOPED_TRACE("umask " + std::to_string(c.umask) + ", older " + std::to_string(c.older));
        const auto path = dir / "planes.csv";
        std::filesystem::remove(path);
        if (c.older != 0) {
            WriteFile(path, "older\r\n");
            ASSERT_EQ(::chmod(path.c_str(), c.older), 0);
        }
        const mode_t previous = ::umask(c.umask);
        AtomicFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.Write("Plane,Hours\r\n"));
        for (const std::string& name : FolderEntries(dir.Path())) {
            if (name != "planes.csv") {
                EXPECT_EQ(ModeOf(dir / name), 0600u) << name;
            }
        }
        EXPECT_EQ(FolderEntries(dir.Path()).size(), c.older != 0 ? 2u : 1u);
        ASSERT_EQ(file.Commit(), Result());
        ::umask(previous);
        EXPECT_EQ(ModeOf(path), c.finished);
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"planes.csv"});
    }

    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can export over another user's file";
    const auto path = dir / "planes.csv";
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kThirdUser), 0);
    ASSERT_TRUE(WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ';'));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOtherUser);
    EXPECT_EQ(info.st_gid, kThirdUser);
    EXPECT_EQ(ReadFile(path), "Plane;Hours\r\nCub;1.0\r\n");
}

// A name the file system accepts can be exported: the temporary name is
// made short enough beside it, cut between characters.
TEST(ExportTargets, LongNames) {
    TempDir dir;
    LogbookLists lists;
    lists.planes.AppendRow({"Cub", "1.0"});
    std::string twoByteLetters;
    while (twoByteLetters.size() + 2 <= 253)
        twoByteLetters += "\xC3\xA9"; // é
    for (const std::string& name :
         {std::string(240, 'p'), std::string(255, 'p'), twoByteLetters + ".c"}) {
        SCOPED_TRACE(name.size());
        const auto path = dir / name;
        const std::string temporary = AtomicFile::TemporaryBeside(path, 0xabcdef12).filename();
        EXPECT_LE(temporary.size(), 255u);
        EXPECT_TRUE(temporary.ends_with(".partial.abcdef12"));
        EXPECT_NE(static_cast<unsigned char>(temporary[temporary.size() - 18]) & 0xC0, 0xC0u)
            << "a character cut in two";
        EXPECT_EQ(WriteDelimitedList(lists.planes, &path, LastRow::Written, nullptr, ','),
                  Result());
        EXPECT_EQ(ReadFile(path), "Plane,Hours\r\nCub,1.0\r\n");
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{name});
        std::filesystem::remove(path);
    }
}

// A path in a message shows its control characters as octal escapes, so the
// message stays one line and no terminal takes a lone 8-bit CSI.
TEST(ExportTargets, ControlCharactersInMessagePaths) {
    TempDir dir;
    const std::string logbook = Logbook(dir);
    const std::string folder = (dir / "no\nsuch\tfolder\x7f\x9b"
                                      "2J\xc3\xa9")
                                   .string();
    const std::string shown = (dir / "no\\012such\\011folder\\177\\2332J\xc3\xa9").string();
    const CliRun one = Cli({"--csv", "--table", "stats", "-o", folder + "/s.csv", logbook});
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err,
              "quillmere-cli: cannot write " + shown + "/s.csv: No such file or directory\n");
    const CliRun missing = Cli({folder + "/logbook.bin"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "quillmere-cli: cannot open " + shown + "/logbook.bin: No such file or directory\n");
}
