// Two exports of all lists into one folder: the second waits for the first
// instead of mixing its files with the first's, and after ten seconds gives
// up with the folder named as busy.
#include "runprocess.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using quill::testing::LogbookWriter;

TEST(FolderLock, ASecondExportOfAllListsWaitsThenReportsTheFolderBusy) {
    TempDir dir;
    LogbookWriter writer;
    quill::testing::GenerateLogbook(writer, {.flights = 50, .seed = 4});
    const std::string logbook = dir.Save(writer).string();
    const auto folder = dir / "out";
    std::filesystem::create_directory(folder);
    WriteFile(folder / "planes.csv", "older");

    for (const bool releasedSoon : {false, true}) {
        SCOPED_TRACE(releasedSoon ? "released soon" : "held throughout");
        // Another export, as far as the lock is concerned.
        const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        std::thread release;
        if (releasedSoon)
            release = std::thread([held] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                ::close(held);
            });
        const ProcessResult run =
            RunProcess({QUILL_CLI_PATH, "--csv", "-o", folder.string(), logbook}, 60);
        if (releasedSoon) {
            release.join();
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(FolderEntries(folder),
                      (std::vector<std::string>{"airports.csv", "logbook.csv", "planes.csv",
                                                "stats.csv"}));
            EXPECT_NE(ReadFile(folder / "planes.csv"), "older");
        } else {
            ::close(held);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "quillmere-cli: " + folder.string() +
                                   ": busy, another export into this folder is under way\n");
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"planes.csv"});
            EXPECT_EQ(ReadFile(folder / "planes.csv"), "older");
        }
    }
}
