// The export commands with scripted answers for the menu and the dialogs,
// the real settings store in a temporary folder and real files.
#include "core/rowsort.h"
#include "export/delimitedwriter.h"
#include "export/exportcommands.h"
#include "formats/loadingpass.h"
#include "heldfolder.h"
#include "settings/qt/qtsettingsstore.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>

using namespace quill;

namespace quill {
// Readable failures.
inline void PrintTo(const UserMessage& message, std::ostream* out) {
    *out << (message.icon == MessageIcon::Warning ? "warning " : "information ") << '"'
         << message.text << '"';
}
} // namespace quill
using quill::testing::LogbookWriter;

namespace {

// Answers the menu and dialogs from a script and records what was asked.
class ScriptedPlatform : public ExportPlatform {
public:
    int menuChoice = kMenuDismissed;
    std::optional<std::string> saveAnswer;
    std::optional<std::string> folderAnswer;
    std::vector<std::string> asked; // "save <name> <dir>", "folder <start>"
    std::optional<std::string> clipboard;
    int waitDepth = 0;
    std::vector<int> waitDepthWhenAsked;

    std::vector<WindowMenuEntry> menuCommands; // the window's commands the menu showed
    int TrackExportMenu(std::span<const WindowMenuEntry> windowCommands) override {
        menuCommands.assign(windowCommands.begin(), windowCommands.end());
        return menuChoice;
    }
    std::optional<std::string> AskSaveFile(const std::string& name,
                                           const std::string& dir) override {
        asked.push_back("save " + name + " " + dir);
        waitDepthWhenAsked.push_back(waitDepth);
        return saveAnswer;
    }
    std::optional<std::string> BrowseForFolder(const std::string& start) override {
        asked.push_back("folder " + start);
        waitDepthWhenAsked.push_back(waitDepth);
        return folderAnswer;
    }
    void CopyTextToClipboard(std::string_view text, TextEncoding) override {
        clipboard = std::string(text);
    }
    // Each message, once the wait cursor is gone (a box under an hourglass looks hung).
    void ShowMessage(const UserMessage& message) override {
        EXPECT_EQ(waitDepth, 0);
        messages.push_back(message);
    }
    std::vector<UserMessage> messages;
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
};

class ExportCommands : public ::testing::Test {
protected:
    void SetUp() override {
        LogbookWriter writer;
        for (const char* title : {"Mooney Bravo", "Piper J-3 Cub", "Beechcraft Baron 58"})
            writer.Flight({.title = title, .comment = "a, b"});
        ASSERT_TRUE(LoadLogbookFile(dir.Save(writer), lists, summary));
        std::filesystem::create_directory(dir / "out");
    }

    std::string Value(std::string_view key) {
        return QtSettingsStore(settingsFile).GetProfileString(kMainSection, key);
    }

    std::string CommaExport(ListKind kind) {
        std::string text;
        EXPECT_TRUE(WriteDelimitedList(lists.List(kind), nullptr, LastRowOf(kind), &text, ','));
        return text;
    }

    TempDir dir;
    std::filesystem::path settingsFile = dir / "settings" / "quillmere.conf";
    QtSettingsStore settings{settingsFile};
    LogbookLists lists;
    LogbookSummary summary;
    ScriptedPlatform platform;
};

} // namespace

TEST_F(ExportCommands, ExportOfOneListAsksAtTheRememberedPathAndRemembersTheChoice) {
    const std::string target = (dir / "out" / "my planes.csv").string();
    platform.menuChoice = kExportListSemicolon;
    platform.saveAnswer = target;
    ShowExportMenu(lists, ListKind::Planes, settings, platform);
    ASSERT_EQ(platform.asked, std::vector<std::string>{"save planes "});
    EXPECT_EQ(platform.waitDepthWhenAsked, std::vector<int>{1}); // wait cursor during the dialog
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_EQ(Value("CSVPLANES"), target);
    EXPECT_EQ(ReadFile(target).substr(0, 13), "Plane;Hours\r\n");
    EXPECT_TRUE(platform.messages.empty());

    // The next export of that list opens where the last one went; other
    // lists keep their own memory.
    platform.asked.clear();
    ShowExportMenu(lists, ListKind::Planes, settings, platform);
    ShowExportMenu(lists, ListKind::Logbook, settings, platform);
    EXPECT_EQ(platform.asked, (std::vector<std::string>{"save planes " + target, "save logbook "}));
}

TEST_F(ExportCommands, PathIsRememberedBeforeWritingEvenWhenWritingFailsWhichIsSaid) {
    const std::string target = (dir / "missing-folder" / "stats.csv").string();
    platform.menuChoice = kExportListComma;
    platform.saveAnswer = target;
    // The key is already written while the file is being written.
    ShowExportMenu(lists, ListKind::Statistics, settings, platform);
    EXPECT_EQ(Value("CSVSTATS"), target);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(platform.messages, (std::vector<UserMessage>{
                                     {MessageIcon::Warning, "Could not write " + target +
                                                                ":\nNo such file or directory"}}));

    // A cancelled dialog writes nothing, keeps the key and says nothing.
    platform.messages.clear();
    platform.saveAnswer.reset();
    ShowExportMenu(lists, ListKind::Statistics, settings, platform);
    EXPECT_EQ(Value("CSVSTATS"), target);

    // A dismissed menu does nothing at all.
    platform.asked.clear();
    platform.menuChoice = kMenuDismissed;
    ShowExportMenu(lists, ListKind::Statistics, settings, platform);
    EXPECT_TRUE(platform.asked.empty());
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ExportCommands, AnEmptyListOrNoLogbookWritesNothingAndSaysSo) {
    const auto target = dir / "out" / "planes.csv";
    WriteFile(target, "older");
    lists.planes.DeleteAllItems();
    platform.menuChoice = kExportListComma;
    platform.saveAnswer = target.string();
    ShowExportMenu(lists, ListKind::Planes, settings, platform);
    EXPECT_EQ(ReadFile(target), "older");
    EXPECT_EQ(Value("CSVPLANES"), target.string()); // remembered all the same
    EXPECT_EQ(platform.messages,
              (std::vector<UserMessage>{
                  {MessageIcon::Information, "Nothing was written: the list is empty."}}));

    // No logbook shown (none found, or it could not be read: not even a
    // totals row): the export of all lists asks for no folder.
    platform.messages.clear();
    platform.asked.clear();
    platform.menuChoice = kExportAllComma;
    platform.folderAnswer = (dir / "out").string();
    LogbookLists none;
    ShowExportMenu(none, ListKind::Logbook, settings, platform);
    EXPECT_TRUE(platform.asked.empty());
    EXPECT_EQ(ReadFile(target), "older");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 1);
    EXPECT_EQ(platform.messages,
              (std::vector<UserMessage>{
                  {MessageIcon::Information, "Nothing was written: no logbook is shown."}}));
}

TEST_F(ExportCommands, ExportAllWritesTheFourFilesFromAnyList) {
    for (ListKind clicked :
         {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
        const auto folder = dir / "out" / std::string(ExportName(clicked));
        std::filesystem::create_directory(folder);
        platform.menuChoice = kExportAllSemicolon;
        platform.folderAnswer = folder.string();
        ShowExportMenu(lists, clicked, settings, platform);
        EXPECT_EQ(Value("EXPORTPATH"), folder.string()); // as chosen, no separator added
        for (ListKind kind :
             {ListKind::Logbook, ListKind::Statistics, ListKind::Planes, ListKind::Airports}) {
            const std::string stem = ProposedFileName(ExportName(kind));
            std::string expected;
            EXPECT_TRUE(
                WriteDelimitedList(lists.List(kind), nullptr, LastRowOf(kind), &expected, ';'));
            EXPECT_EQ(ReadFile(folder / (stem + ".csv")), expected) << stem;
        }
    }
    // Each export starts at the folder chosen last.
    EXPECT_EQ(platform.asked.back(), "folder " + (dir / "out" / "PLANES").string());
}

TEST_F(ExportCommands, FolderEndingInASeparatorGetsNoSecondOne) {
    platform.menuChoice = kExportAllComma;
    platform.folderAnswer = (dir / "out").string() + "/";
    ShowExportMenu(lists, ListKind::Airports, settings, platform);
    EXPECT_EQ(Value("EXPORTPATH"), (dir / "out").string() + "/");
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "airports.csv"));

    // A cancelled chooser keeps the remembered folder and writes nothing.
    std::filesystem::remove_all(dir / "out");
    platform.folderAnswer.reset();
    ShowExportMenu(lists, ListKind::Airports, settings, platform);
    EXPECT_EQ(Value("EXPORTPATH"), (dir / "out").string() + "/");
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

// One file that cannot be replaced stops the export of all lists: none of
// the four is, and the box names that file with the system's reason.
TEST_F(ExportCommands, ExportAllWritesNoneWhenOneCannotBeWritten) {
    std::filesystem::create_directory(dir / "out" / "stats.csv"); // cannot be replaced
    std::filesystem::create_directory(dir / "out" / "airports.csv");
    WriteFile(dir / "out" / "planes.csv", "older");
    platform.menuChoice = kExportAllComma;
    platform.folderAnswer = (dir / "out").string();
    ShowExportMenu(lists, ListKind::Logbook, settings, platform);
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "logbook.csv"));
    EXPECT_EQ(ReadFile(dir / "out" / "planes.csv"), "older");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 3);
    EXPECT_EQ(platform.messages, std::vector<UserMessage>{CouldNotWrite(
                                     Failure{dir / "out" / "stats.csv", "Is a directory"})});

    // An empty list of a logbook that was read replaces the older file with
    // its title line: the folder holds one logbook's lists, never two.
    std::filesystem::remove(dir / "out" / "stats.csv");
    std::filesystem::remove(dir / "out" / "airports.csv");
    lists.planes.DeleteAllItems();
    platform.messages.clear();
    ShowExportMenu(lists, ListKind::Logbook, settings, platform);
    EXPECT_EQ(ReadFile(dir / "out" / "logbook.csv"), CommaExport(ListKind::Logbook));
    EXPECT_EQ(ReadFile(dir / "out" / "planes.csv"), "Plane,Hours\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 4);
    EXPECT_TRUE(platform.messages.empty());
}

// An export of all lists into a folder that another export holds waits for
// it; when it is held throughout the wait, nothing is written, and it says so.
TEST_F(ExportCommands, ExportAllWaitsForAnotherExportIntoTheSameFolder) {
    const auto folder = dir / "out";
    WriteFile(folder / "planes.csv", "older");
    platform.menuChoice = kExportAllComma;
    platform.folderAnswer = folder.string();
    for (const bool releasedSoon : {false, true}) {
        SCOPED_TRACE(releasedSoon ? "released soon" : "held throughout");
        HeldFolder held(folder);
        ASSERT_TRUE(held.Locked());
        if (releasedSoon)
            held.ReleaseAfter(std::chrono::milliseconds(300));
        ShowExportMenu(lists, ListKind::Planes, settings, platform);
        held.Release();
        if (releasedSoon) {
            EXPECT_EQ(ReadFile(folder / "planes.csv"), CommaExport(ListKind::Planes));
            EXPECT_TRUE(platform.messages.empty());
        } else {
            EXPECT_EQ(ReadFile(folder / "planes.csv"), "older");
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
            EXPECT_EQ(platform.messages,
                      (std::vector<UserMessage>{
                          {MessageIcon::Warning,
                           folder.string() +
                               " is busy: another export into this folder is under way."}}));
            platform.messages.clear();
        }
    }
}

TEST_F(ExportCommands, ClipboardHoldsTheCommaExportInTheShownOrder) {
    SortListRows(lists.planes, ListKind::Planes, 0, false);
    platform.menuChoice = kCopyToClipboard;
    ShowExportMenu(lists, ListKind::Planes, settings, platform);
    ASSERT_TRUE(platform.clipboard);
    EXPECT_EQ(*platform.clipboard, CommaExport(ListKind::Planes));
    EXPECT_EQ(platform.clipboard->substr(0, 32), "Plane,Hours\r\nPiper J-3 Cub,1.0\r\n");

    ShowExportMenu(lists, ListKind::Logbook, settings, platform);
    EXPECT_EQ(platform.clipboard->find("TOTALS"), std::string::npos);

    lists.airports.DeleteAllItems();
    ShowExportMenu(lists, ListKind::Airports, settings, platform);
    EXPECT_EQ(platform.clipboard, std::string());
}

// The window's commands are handed back, not run: the window runs them once
// the menu has gone (Open Logbook replaces the lists the menu was for).
TEST_F(ExportCommands, AWindowCommandChosenIsReturnedWithoutExportingAnything) {
    const WindowMenuEntry commands[] = {{0x30, "&Open Logbook...", true},
                                        {0x20, "Flight &Report...", false}};
    platform.saveAnswer = (dir / "out" / "x.csv").string();
    platform.folderAnswer = (dir / "out").string();
    struct Case {
        int choice;
        int returned;
    };
    for (const Case& c :
         {Case{0x30, 0x30}, Case{0x20, 0}, Case{kMenuDismissed, 0}, Case{kCopyToClipboard, 0}}) {
        SCOPED_TRACE(c.choice);
        platform.menuChoice = c.choice;
        platform.clipboard.reset();
        EXPECT_EQ(ShowExportMenu(lists, ListKind::Planes, settings, platform, commands),
                  c.returned);
        ASSERT_EQ(platform.menuCommands.size(), 2u);
        EXPECT_EQ(platform.menuCommands[1].id, 0x20);
        EXPECT_FALSE(platform.menuCommands[1].enabled);
        EXPECT_EQ(platform.clipboard.has_value(), c.choice == kCopyToClipboard);
    }
    EXPECT_TRUE(platform.asked.empty());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "out"), {}), 0);

    // A menu without them returns an id it does not know as nothing.
    platform.menuChoice = 0x30;
    EXPECT_EQ(ShowExportMenu(lists, ListKind::Planes, settings, platform), 0);
    EXPECT_TRUE(platform.menuCommands.empty());
}
