/*
 * Tests the pieces behind reloading a logbook that changes on disk. These are spotting a file that
 * is still being written, the timer steps that wait for quiet and a free window, and file stamps
 * that tell a replaced file apart. They also cover the folder to watch, the row to scroll back to,
 * and the text shown when the logbook list is empty. Each piece is tested alone, with plain values
 * or small files in a temporary folder.
 */
#include "formats/logbookfile.h"
#include "testfiles.h"
#include "window/logbooknotice.h"
#include "window/logbookreload.h"

#include <gtest/gtest.h>

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::LogbookWriter;

namespace {

// Builds a logbook with only a title and total hours for each flight.
LogbookWriter Flights(std::initializer_list<std::pair<const char*, float>> flights) {
    LogbookWriter writer;
    for (const auto& [title, hours] : flights) {
        FlightToWrite flight;
        flight.title = title;
        flight.totalHours = hours;
        writer.Flight(flight);
    }
    return writer;
}

} // namespace

TEST(LogbookBeingWritten, AnFsxChainRunningPastTheEndOrAnXPlaneLogbookWithoutItsEnd) {
    const std::string whole = Flights({{"Cub", 1.0f}, {"Beaver", 2.0f}}).Bytes();
    struct Case {
        const char* name;
        std::string bytes;
        bool inside;
    };
    // Only an unfinished tail counts as being written: an empty file or whole records do not. For
    // X-Plane text, a closing 99 line, even with trailing blanks or CR LF, marks the end. Text
    // that is no logbook is not reported.
    const Case cases[] = {
        {"empty file", "", false},
        {"whole records", whole, false},
        {"body cut short", whole.substr(0, whole.size() - 3), true},
        {"header cut short", whole + std::string("\x05\x30", 2), true},
        {"length below a header", whole + std::string("\x05\x02\x00\x00", 4) + "junk", false},
        {"other record past the end", whole + std::string("\x01\x20\x00\x00", 4) + "abc", true},
        {"X-Plane, whole", "I\n1100 Version\n2 230101 KSEA KPAE 1 1.0 0.0 0.0 0.0 N1  C172\n99\n",
         false},
        {"X-Plane, CR LF and blanks after 99", "I\r\n1100 Version\r\n99 \r\n\r\n", false},
        {"X-Plane, still being written",
         "I\n1100 Version\n2 230101 KSEA KPAE 1 1.0 0.0 0.0 0.0 N1  C172\n", true},
        {"X-Plane, a line cut short", "I\n1100 Version\n2 230101 KSEA KP", true},
        {"text that is no logbook", "hello\nworld\n", false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "logbook.bin", c.bytes);
        EXPECT_EQ(LogbookBeingWritten(dir / "logbook.bin"), c.inside);
    }
    // A file that is not there is never taken as being written.
    EXPECT_FALSE(LogbookBeingWritten(dir / "missing.bin"));
}

TEST(LogbookReload, WaitsForQuietAndForTheWindowToBeFree) {
    ReloadSchedule schedule;
    // Without a change the timer does nothing. After a change it waits for as long as the window
    // is busy, reloads once the window is free, and then has nothing pending.
    EXPECT_EQ(schedule.TimerFired(false), ReloadSchedule::Step::Nothing);
    schedule.Changed();
    EXPECT_EQ(schedule.TimerFired(true), ReloadSchedule::Step::WaitWhileBusy);
    EXPECT_EQ(schedule.TimerFired(true), ReloadSchedule::Step::WaitWhileBusy);
    EXPECT_EQ(schedule.TimerFired(false), ReloadSchedule::Step::Reload);
    EXPECT_EQ(schedule.TimerFired(false), ReloadSchedule::Step::Nothing);
}

TEST(LogbookReload, FileStampsTellAReplacedFileFromTheSame) {
    TempDir dir;
    const auto path = dir.Save(Flights({{"Cub", 1.0f}}));
    const FileStamp first = ReadFileStamp(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(ReadFileStamp(path), first);
    dir.Save(Flights({{"Cub", 1.0f}, {"Beaver", 2.0f}}), "next.bin");
    // Renaming a new file over the path gives a different stamp even though the path is the same.
    std::filesystem::rename(dir / "next.bin", path);
    EXPECT_NE(ReadFileStamp(path), first);
    EXPECT_FALSE(ReadFileStamp(dir / "missing.bin").exists);
}

TEST(LogbookReload, TheWatchedFolderIsTheLogbooksOrTheCurrentOne) {
    struct Case {
        std::filesystem::path logbook, folder;
    } cases[] = {
        {"logbook.bin", "."},
        {"flights/logbook.bin", "flights"},
        {"/home/pilot/Documents/logbook.bin", "/home/pilot/Documents"},
    };
    // A bare file name has an empty parent, so the current folder "." is watched instead.
    for (const Case& c : cases)
        EXPECT_EQ(WatchedFolder(c.logbook), c.folder) << c.logbook;
}

TEST(LogbookReload, TheListKeepsItsRowOrFollowsItsEnd) {
    struct Case {
        int top, lastBefore, lastAfter, expected;
    };
    // The cases fix the rule. A top row equal to the old last row follows to the new last row (40
    // to 45), unless that last row was 0, meaning all rows were in view. Otherwise the top row
    // stays where it was, capped at the new last row (30 becomes 20).
    const Case cases[] = {
        {12, 40, 45, 12}, // in the middle: the same row
        {40, 40, 45, 45}, // at the end: the end again, with the new flight
        {0, 0, 5, 0},     // everything was in view: the top stays
        {30, 40, 20, 20}, // fewer rows now: as far down as there is
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopRowAfterReload(c.top, c.lastBefore, c.lastAfter), c.expected) << c.top;
}

TEST(LogbookNotice, SaysWhyTheLogbookListIsEmpty) {
    // With no logbook the notice tells how to open one, and an unreadable path shows its reason; a
    // readable logbook gives an empty notice.
    EXPECT_EQ(EmptyLogbookNotice({}), "No logbook found. Press Ctrl+O or right-click to open one.");
    EXPECT_EQ(EmptyLogbookNotice({"/x/logbook.bin", false, "Permission denied"}),
              "Cannot read /x/logbook.bin: Permission denied.");
    EXPECT_EQ(EmptyLogbookNotice({"/x/logbook.bin", true, {}}), "");
}
