// Two exports of all lists into one folder: the second waits for the first
// instead of mixing its files with the first's, and after ten seconds gives
// up with the folder named as busy.
#include "heldfolder.h"
#include "runprocess.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <chrono>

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
        HeldFolder held(folder);
        ASSERT_TRUE(held.Locked());
        if (releasedSoon)
            held.ReleaseAfter(std::chrono::milliseconds(500));
        const ProcessResult run =
            RunProcess({QUILL_CLI_PATH, "--csv", "-o", folder.string(), logbook}, 60);
        held.Release();
        if (releasedSoon) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(FolderEntries(folder),
                      (std::vector<std::string>{"airports.csv", "logbook.csv", "planes.csv",
                                                "stats.csv"}));
            EXPECT_NE(ReadFile(folder / "planes.csv"), "older");
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "quillmere-cli: " + folder.string() +
                                   ": busy, another export into this folder is under way\n");
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"planes.csv"});
            EXPECT_EQ(ReadFile(folder / "planes.csv"), "older");
        }
    }
}
