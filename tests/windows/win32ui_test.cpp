// The Windows window's pieces in-process: the export menu, the system menu
// and the accelerators as built, the clipboard's two text forms, the cells the list views
// are given, and the export and report commands carried out with the
// registry store into folders outside the ANSI code page.
#include "core/pathtext.h"
#include "export/exportcommands.h"
#include "formats/loadingpass.h"
#include "report/reportcommand.h"
#include "settings/logbooklocation.h"
#include "settings/win32/registrysettingsstore.h"
#include "settings/win32/widetext.h"
#include "testfiles.h"
#include "win32/celltooltip.h"
#include "win32/exportmenu.h"
#include "win32/listviews.h"
#include "win32/resource.h"
#include "win32/shelldialogs.h"
#include "win32/systemmenu.h"
#include "window/windowcommands.h"
#include "workbook/workbookcommand.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <random>
#include <tuple>

using namespace quill;
using quill::testing::FlightToWrite;
using quill::testing::LogbookWriter;

namespace {

// Reduces a menu entry to the four fields the tests compare, so a whole menu can be checked with
// one EXPECT_EQ against a table; PrintTo lets gtest show a mismatching entry readably, with its
// text converted to UTF-8.
struct MenuItem {
    UINT id;
    std::wstring text; // empty for a separator
    bool separator;
    bool enabled;

    // The defaulted equality compares id, text, separator and enabled together, so an expected
    // entry must match on all four.
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
    friend void PrintTo(const MenuItem& item, std::ostream* out) {
        *out << item.id << " \"" << WideToUtf8(item.text) << "\""
             << (item.separator ? " separator" : "") << (item.enabled ? "" : " disabled");
    }
};

// Reads every entry by position into a MenuItem. GetMenuItemInfoW fills the id and the text, and
// GetMenuState supplies the separator and disabled bits. A separator is always reported as
// enabled, whatever its state bits say, so expected tables can write each one as {0, L"", true,
// true}.
std::vector<MenuItem> Items(HMENU menu) {
    std::vector<MenuItem> items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        // 255 characters leave the last of the 256 zero-initialised slots as the terminator, so a
        // longer text is cut rather than left unterminated.
        info.cch = 255;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        const bool separator = (state & MF_SEPARATOR) != 0;
        items.push_back(
            {info.wID, text, separator, separator || (state & (MF_DISABLED | MF_GRAYED)) == 0});
    }
    return items;
}

// A hidden top-level window with a system menu of its own.
class ToplevelWindow {
public:
    // A STATIC window with no parent and WS_OVERLAPPEDWINDOW is top-level and gets a system menu.
    // Without WS_VISIBLE it is never shown. The handle is null when no window can be made, which
    // the tests check through Get() before they use it.
    ToplevelWindow()
        : m_window(::CreateWindowExW(0, L"STATIC", L"test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                     nullptr, nullptr, nullptr, nullptr)) {}
    ~ToplevelWindow() { ::DestroyWindow(m_window); }
    // Copying is deleted so that only one object ever calls DestroyWindow on the handle.
    ToplevelWindow(const ToplevelWindow&) = delete;
    ToplevelWindow& operator=(const ToplevelWindow&) = delete;
    HWND Get() const { return m_window; }

private:
    HWND m_window;
};

// The person at the dialogs, answering from a script.
class ScriptedPlatform : public ExportPlatform {
public:
    // Each dialog answers from these fields. The menu returns choice, which defaults to
    // kMenuDismissed, so nothing is chosen unless a test sets it. The folder browser records the
    // folder it was started in and returns folder. The save dialog always declines, the clipboard
    // is ignored, and messages are kept for inspection.
    int choice = kMenuDismissed;
    std::optional<std::string> folder;
    std::vector<std::string> startFolders;

    int TrackExportMenu(std::span<const WindowMenuEntry>) override { return choice; }
    std::optional<std::string> AskSaveFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> BrowseForFolder(const std::string& startFolder) override {
        startFolders.push_back(startFolder);
        return folder;
    }
    void CopyTextToClipboard(std::string_view, quill::TextEncoding) override {}
    void ShowMessage(const UserMessage& message) override { messages.push_back(message); }
    std::vector<UserMessage> messages;
};

// The report's save dialog answered from a script; what it opens recorded.
class ScriptedReport : public ReportPlatform {
public:
    // answer is what the save dialog returns, and nullopt stands for a cancelled dialog. proposed
    // and opened record each path the command offered and each one it asked to open, and
    // OpenReport reports success with a default Result.
    std::optional<std::string> answer;
    std::vector<std::string> proposed;
    std::vector<std::string> opened;

    std::optional<std::string> AskReportFile(const std::string& proposedPath) override {
        proposed.push_back(proposedPath);
        return answer;
    }
    Result OpenReport(const std::string& path) override {
        opened.push_back(path);
        return {};
    }
    void ShowMessage(const UserMessage& message) override { messages.push_back(message); }
    std::vector<UserMessage> messages;
};

} // namespace

TEST(Win32Menus, TheExportMenuHasTheSevenEntriesThenTheWindowsCommands) {
    // The menu keeps the order of ListMenuCommands rather than the order of the ids (1002 comes
    // before 1001): two list exports, two "All" exports, the clipboard, then the window commands,
    // with separators between the groups.
    HMENU menu = CreateExportMenu(ListMenuCommands(true));
    ASSERT_NE(menu, nullptr);
    std::vector<MenuItem> expected = {
        {1000, L"Export list to CSV file...", false, true},
        {1002, L"Export list to CSV file using ';'...", false, true},
        {0, L"", true, true},
        {1004, L"Export All to CSV file...", false, true},
        {1005, L"Export All to CSV file using ';'...", false, true},
        {0, L"", true, true},
        {1001, L"Copy to clipboard", false, true},
        {0, L"", true, true},
        {IDM_OPENLOGBOOK, L"&Open Logbook...\tCtrl+O", false, true},
        {IDM_FLIGHTREPORT, L"Flight &Report...\tCtrl+P", false, true},
        {IDM_EXPORTWORKBOOK, L"Export &Workbook...", false, true},
        {IDM_ABOUTBOX, L"&About Quillmere...", false, true},
    };
    EXPECT_EQ(Items(menu), expected);
    ::DestroyMenu(menu);

    menu = CreateExportMenu(ListMenuCommands(false));
    // Without a logbook read there is no report or workbook to make.
    expected[9].enabled = false;
    // Only entries 9 and 10 (Flight Report and Export Workbook) change. Open Logbook and About
    // stay enabled without a logbook.
    expected[10].enabled = false;
    EXPECT_EQ(Items(menu), expected);
    ::DestroyMenu(menu);
}

TEST(Win32Menus, TheWindowsCommandsEndTheSystemMenuAfterASeparator) {
    ToplevelWindow window;
    if (!window.Get())
        GTEST_SKIP() << "no window can be made: Wine has no display (DISPLAY unset)";
    // The menu is read before and after appending, so the test holds whatever items the system
    // puts in a system menu.
    const std::vector<MenuItem> before = Items(::GetSystemMenu(window.Get(), FALSE));
    AppendSystemMenuItems(window.Get(), ::GetModuleHandleW(nullptr));
    std::vector<MenuItem> after = Items(::GetSystemMenu(window.Get(), FALSE));
    // Exactly five entries are added: one separator, then the four commands.
    ASSERT_EQ(after.size(), before.size() + 5);
    const std::vector<MenuItem> added(after.end() - 5, after.end());
    // Each id is a multiple of 16 because the system uses the low four bits of a system-menu
    // command in WM_SYSCOMMAND, so ids that use them would not arrive intact.
    const std::vector<MenuItem> expected = {
        {0, L"", true, true},
        {0x0030, L"&Open Logbook...\tCtrl+O", false, true},
        {0x0020, L"Flight &Report...\tCtrl+P", false, true},
        {0x0050, L"Export &Workbook...", false, true},
        {0x0010, L"&About Quillmere...", false, true},
    };
    EXPECT_EQ(added, expected);
    // Cutting the new menu back to the old length leaves only the items that were there before,
    // which must be unchanged and in the same places.
    after.resize(before.size());
    EXPECT_EQ(after, before); // the system's own items keep their place

    // A module without the string adds neither the item nor a separator.
    ToplevelWindow other;
    // The count is taken before appending, and the menu must still have that count afterwards.
    const std::size_t count = Items(::GetSystemMenu(other.Get(), FALSE)).size();
    AppendSystemMenuItems(other.Get(), ::GetModuleHandleW(L"kernel32.dll"));
    EXPECT_EQ(Items(::GetSystemMenu(other.Get(), FALSE)).size(), count);
}

TEST(Win32Menus, CtrlOOpensALogbookCtrlPMakesTheReportAndF5ReadsItAgain) {
    HACCEL table =
        ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    // CopyAcceleratorTableW with a null buffer returns the number of entries. The second call
    // copies that many entries into the vector.
    std::vector<ACCEL> keys(static_cast<std::size_t>(::CopyAcceleratorTableW(table, nullptr, 0)));
    ::CopyAcceleratorTableW(table, keys.data(), static_cast<int>(keys.size()));
    std::vector<std::tuple<int, int, int>> found; // flags without FNOINVERT, key, command
    for (const ACCEL& key : keys)
        found.emplace_back(key.fVirt & ~FNOINVERT, key.key, key.cmd);
    // The table must hold exactly these three keys in this order.
    const std::vector<std::tuple<int, int, int>> expected = {
        {FVIRTKEY | FCONTROL, 'O', IDM_OPENLOGBOOK},
        {FVIRTKEY | FCONTROL, 'P', IDM_FLIGHTREPORT},
        {FVIRTKEY, VK_F5, IDM_RELOAD},
    };
    EXPECT_EQ(found, expected);
    // The system menu's Open Logbook is the same command.
    EXPECT_EQ(IDM_OPENLOGBOOK & 0xF, 0);
}

// PutTextOnClipboard must place the given bytes unchanged as CF_TEXT and the matching characters
// as CF_UNICODETEXT. Each case's wide string states the characters its narrow bytes must become.
TEST(Win32Clipboard, HoldsTheBytesAsCfTextAndTheirCharactersAsUnicode) {
    const struct {
        std::string text;
        std::wstring unicode;
    } cases[] = {
        {"Plane,Hours\r\nCaf\xe9 \x80 Racer,2.0\r\n",
         L"Plane,Hours\r\nCaf\u00e9 \u20ac Racer,2.0\r\n"},
        {"", L""}, // an empty list: an empty text, not the older one
    };
    for (const auto& c : cases) {
        // A null owner is passed, so the clipboard is not tied to any window.
        ASSERT_TRUE(PutTextOnClipboard(nullptr, c.text));
        ASSERT_TRUE(::OpenClipboard(nullptr));
        // GetClipboardData returns handles the clipboard owns. They are locked only while the
        // clipboard is open, and each is unlocked before CloseClipboard.
        const auto* ansi = static_cast<const char*>(::GlobalLock(::GetClipboardData(CF_TEXT)));
        const auto* wide =
            static_cast<const wchar_t*>(::GlobalLock(::GetClipboardData(CF_UNICODETEXT)));
        ASSERT_NE(ansi, nullptr);
        ASSERT_NE(wide, nullptr);
        // The comparisons stop at the first zero, so each form must be zero-terminated.
        EXPECT_EQ(std::string(ansi), c.text);
        EXPECT_EQ(std::wstring(wide), c.unicode);
        ::GlobalUnlock(::GetClipboardData(CF_TEXT));
        ::GlobalUnlock(::GetClipboardData(CF_UNICODETEXT));
        ::CloseClipboard();
    }
}

TEST(Win32ListViews, CellsAreDecodedAndCutToTheViewsBuffer) {
    // The table has one row of two columns, so row 1 and column 5 are both out of range.
    TextTable table({{"A", 10}, {"B", 10}});
    table.AppendRow({"Caf\xe9", "\x93quoted\x94"});
    const struct {
        int row, column, room;
        std::wstring text;
    } cases[] = {
        {0, 0, 64, L"Caf\u00e9"}, {0, 1, 64, L"\u201cquoted\u201d"},
        {0, 1, 4, L"\u201cqu"}, // three characters and the zero
        {1, 0, 64, L""},        // no such row
        {0, 5, 64, L""},        // no such column
    };
    for (const auto& c : cases) {
        // Filling the buffer with '#' means a cell that writes no terminator would show up as
        // extra characters in the comparison.
        std::vector<wchar_t> buffer(static_cast<std::size_t>(c.room), L'#');
        NMLVDISPINFOW info{};
        info.item.mask = LVIF_TEXT;
        info.item.iItem = c.row;
        info.item.iSubItem = c.column;
        info.item.pszText = buffer.data();
        // cchTextMax counts the terminator. With room 4, the cell's first three characters and a
        // zero are kept. An out-of-range row or column must still write a zero at the start, or
        // the '#' fill would be read back.
        info.item.cchTextMax = c.room;
        FillDisplayInfo(table, info);
        EXPECT_EQ(std::wstring(buffer.data()), c.text) << c.row << "," << c.column;
    }
}

// X-Plane's logbook, found through the list of installations in the local
// application data as Windows names it: its UTF-8 names reach the list view
// and the clipboard as their characters, the clipboard's CF_TEXT in the code
// page with '?' for what it lacks.
TEST(Win32XPlane, TheLogbookTheInstallationListNamesShowsItsNames) {
    // Builds a temporary layout: an installation list under a fake local application data folder,
    // naming an installation whose logbook sits under Output/logbooks.
    TempDir dir;
    const auto lists = dir / "Local";
    const auto installation = dir / "X-Plane 12";
    const auto logbook = installation / "Output" / "logbooks" / "X-Plane Pilot.txt";
    std::filesystem::create_directories(lists);
    std::filesystem::create_directories(logbook.parent_path());
    // The installation list holds the installation's folder as a UTF-8 line ending in CRLF.
    WriteFile(lists / "x-plane_install_12.txt", PathToUtf8(installation) + "\r\n");
    WriteFile(logbook, "I\r\n1100 Version\r\n2 230101 RJTT RJAA 1 1.5 0.5 0.0 1.5 JA01  "
                       "Caf\xC3\xA9 \xE3\x83\x9C\r\n99\r\n");
    // LOCALAPPDATA is redirected only while FromSystem reads it, then restored. If the variable
    // was unset, the empty saved value removes it again.
    const std::wstring saved = ::_wgetenv(L"LOCALAPPDATA") ? ::_wgetenv(L"LOCALAPPDATA") : L"";
    ::_wputenv_s(L"LOCALAPPDATA", lists.wstring().c_str());
    LocationEnvironment environment = LocationEnvironment::FromSystem();
    ::_wputenv_s(L"LOCALAPPDATA", saved.c_str());
    // Documents is redirected to the temporary folder and the Steam roots are cleared, so the
    // installation list is the only route to a logbook.
    environment.documents = dir / "Documents";
    environment.steamRoots.clear();
    // The store opens a test-only key read-only, so the search cannot write settings.
    RegistrySettingsStore store(L"Kelvane", L"QuillmereTest-XPlane",
                                RegistrySettingsStore::Access::ReadOnly);
    const auto found = FindLogbookWithoutDialog(store, environment, nullptr);
    ASSERT_TRUE(found);
    // equivalent compares the file itself, not the spelling of its path.
    EXPECT_TRUE(std::filesystem::equivalent(*found, logbook));

    LogbookLists shown;
    LogbookSummary summary;
    ASSERT_TRUE(LoadLogbookFile(*found, shown, summary));
    std::vector<wchar_t> buffer(64, L'#');
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = 0;
    // Column 2 of the first row is the cell that carries the logbook line's trailing text.
    info.item.iSubItem = 2;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = 64;
    FillDisplayInfo(shown.logbook, info);
    EXPECT_EQ(std::wstring(buffer.data()), L"Caf\u00e9 \u30dc");

    ASSERT_TRUE(
        PutTextOnClipboard(nullptr, shown.planes.GetItemText(0, 0), shown.planes.Encoding()));
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const auto* ansi = static_cast<const char*>(::GlobalLock(::GetClipboardData(CF_TEXT)));
    const auto* wide =
        static_cast<const wchar_t*>(::GlobalLock(::GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(ansi, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::string(ansi), "Caf\xe9 ?");
    EXPECT_EQ(std::wstring(wide), L"Caf\u00e9 \u30dc");
    ::GlobalUnlock(::GetClipboardData(CF_TEXT));
    ::GlobalUnlock(::GetClipboardData(CF_UNICODETEXT));
    ::CloseClipboard();
}

namespace {

// The block a drop of these files hands its window (WM_DROPFILES).
HGLOBAL DropOf(const std::vector<std::wstring>& names) {
    // Each name is followed by its zero, and one more zero ends the list. For the single name
    // Z:\tmp\logbook.bin, 18 characters become 20 wchar_t, 40 bytes after the header. With no
    // names, only the final zero follows the header.
    std::wstring list;
    for (const std::wstring& name : names)
        list += name + L'\0';
    list += L'\0';
    // GHND makes the block movable and zero-filled, so the drop point and fNC stay zero. The
    // caller frees the block with GlobalFree.
    HGLOBAL block = ::GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(::GlobalLock(block));
    // pFiles is the byte offset from the header to the list, which starts right after the header.
    // fWide marks the names as UTF-16.
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    ::GlobalUnlock(block);
    return block;
}

} // namespace

TEST(Win32Drop, TheFirstFileDroppedIsTheOneOpened) {
    const struct {
        std::vector<std::wstring> names;
        std::optional<std::filesystem::path> first;
    } cases[] = {
        {{L"C:\\Vols\\\u00e9t\u00e9 \u65e5\u672c\\logbook.bin", L"C:\\other.bin"},
         std::filesystem::path(L"C:\\Vols\\\u00e9t\u00e9 \u65e5\u672c\\logbook.bin")},
        {{L"Z:\\tmp\\logbook.bin"}, std::filesystem::path(L"Z:\\tmp\\logbook.bin")},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        HGLOBAL drop = DropOf(c.names);
        ASSERT_NE(drop, nullptr);
        // The memory block serves directly as the HDROP. The first name must come back intact even
        // when it has characters outside the code page, and an empty drop gives nullopt.
        EXPECT_EQ(FirstDroppedFile(static_cast<HDROP>(drop)), c.first);
        ::GlobalFree(drop);
    }
}

TEST(Win32ListViews, NumberColumnsWidenForTheirLongestCellAndPlaneGivesWay) {
    ToplevelWindow window;
    if (!window.Get())
        GTEST_SKIP() << "no window can be made: Wine has no display (DISPLAY unset)";
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    // An owner-data report list view in a 210-pixel-wide parent. Its columns are set up from the
    // fixed dialog base units below, so the widths do not depend on the system font settings.
    HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                                  210, 166, window.Get(), nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    const DialogBaseUnits base{6, 13};
    SetUpListColumns(list, ListKind::Planes, base);
    // These are the widths as first set up, against which every later width is compared.
    const int plane = ColumnWidth(list, 0), hours = ColumnWidth(list, 1);

    TextTable planes = MakeList(ListKind::Planes);
    planes.AppendRow({"Mooney Bravo", "9.5"});
    // A short value fits, so neither column changes.
    FitNumberColumns(list, planes, ListKind::Planes, base, true);
    EXPECT_EQ(ColumnWidth(list, 0), plane);
    EXPECT_EQ(ColumnWidth(list, 1), hours);

    planes.AppendRow({"Long Hauler", "1440003.0"});
    planes.AppendRow({"Piper Cub", "1440.3"});
    // Confirms that the widening below is needed: the long value does not fit at the set-up width.
    ASSERT_TRUE(CellIsCut(list, L"1440003.0", hours)); // at the list's own width
    FitNumberColumns(list, planes, ListKind::Planes, base, false);
    EXPECT_GT(ColumnWidth(list, 1), hours);
    // The hours column grows by exactly what the plane column gives up, so their sum stays the
    // same.
    EXPECT_EQ(ColumnWidth(list, 0) + ColumnWidth(list, 1), plane + hours);
    // After fitting, no cell in the number column may be cut.
    for (std::size_t row = 0; row < planes.RowCount(); ++row)
        EXPECT_FALSE(CellIsCut(list, CellTextToWide(planes.GetItemText(row, 1), planes.Encoding()),
                               ColumnWidth(list, 1)))
            << planes.GetItemText(row, 1);

    // Another logbook starts again from the list's own widths.
    TextTable small = MakeList(ListKind::Planes);
    small.AppendRow({"Mooney Bravo", "9.5"});
    // With the last argument true, both columns go back to their set-up widths, even after the
    // earlier widening.
    FitNumberColumns(list, small, ListKind::Planes, base, true);
    EXPECT_EQ(ColumnWidth(list, 0), plane);
    EXPECT_EQ(ColumnWidth(list, 1), hours);
}

TEST(Win32ListViews, SelectedRowsStaySelectedWhenTheirTableIsSorted) {
    ToplevelWindow window;
    if (!window.Get())
        GTEST_SKIP() << "no window can be made: Wine has no display (DISPLAY unset)";
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT | LVS_OWNERDATA, 0, 0,
                                  200, 200, window.Get(), nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    ::SendMessageW(list, LVM_SETITEMCOUNT, 4, 0);
    const auto set = [&](int item, UINT state) {
        LVITEMW change{};
        change.state = state;
        // Setting the mask equal to the state changes only the named bits and leaves the others as
        // they are.
        change.stateMask = state;
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(&change));
    };
    set(0, LVIS_SELECTED);
    set(2, LVIS_SELECTED | LVIS_FOCUSED);

    // New position i holds old row order[i], so old row 2 moves to 0 and old row 0 moves to 1. The
    // selection moves with them to {0, 1}, and the focus moves with old row 2 to item 0.
    KeepSelectionAfterReorder(list, {2, 0, 3, 1}); // old row 2 first, then 0, 3, 1
    std::vector<int> selected;
    for (int item = 0; item < 4; ++item)
        if (::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_SELECTED))
            selected.push_back(item);
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    // LVM_GETNEXTITEM from -1 with LVNI_FOCUSED returns the index of the focused item.
    EXPECT_EQ(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0);
}

TEST(Win32ExportCommands, ExportAllWritesIntoAFolderNamedOutsideTheAnsiCodePage) {
    TempDir dir;
    // The folder name is UTF-8 outside the ANSI code page, so only a path that keeps the wide
    // characters can create the CSV files inside it.
    const std::string folder =
        PathToUtf8(dir.Path()) + "\\\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9t\xc3\xa9";
    std::filesystem::create_directory(PathFromUtf8(folder));
    LogbookLists lists;
    // The logbook list has one row and no planes or statistics rows are needed elsewhere, yet the
    // export still writes every list.
    lists.logbook.AppendRow({"TOTALS"}); // a logbook was read, without flights
    lists.planes.AppendRow({"Caf\xe9 Racer", "2.0"});
    lists.statistics.AppendRow({"Flights", "1"});
    // A random application name gives each run its own registry key, which is deleted at the end
    // of the test.
    const std::wstring application = L"QuillmereTest" + std::to_wstring(std::random_device{}());
    RegistrySettingsStore settings(L"Kelvane", application);
    ScriptedPlatform platform;
    platform.choice = kExportAllSemicolon;
    platform.folder = folder;

    // The current list is Airports, but the chosen Export All writes every list into the folder.
    // The chosen folder is stored under MAIN/EXPORTPATH.
    ShowExportMenu(lists, ListKind::Airports, settings, platform);
    EXPECT_EQ(settings.GetProfileString("MAIN", "EXPORTPATH"), folder);
    // Lines are joined with ';' and end in CRLF, and the cell bytes are written unchanged.
    EXPECT_EQ(ReadFile(PathFromUtf8(folder + "\\planes.csv")),
              "Plane;Hours\r\nCaf\xe9 Racer;2.0\r\n");
    EXPECT_EQ(ReadFile(PathFromUtf8(folder + "\\stats.csv")), "Statistics;\r\nFlights;1\r\n");
    // An empty list is written as its title line.
    EXPECT_EQ(ReadFile(PathFromUtf8(folder + "\\airports.csv")), "Airport;Landings;Take Off\r\n");
    EXPECT_TRUE(platform.messages.empty());

    // The next export of all lists starts where this one chose.
    ShowExportMenu(lists, ListKind::Planes, settings, platform);
    // The first browse started from an empty folder because the key was new. The second starts
    // from the folder saved by the first.
    EXPECT_EQ(platform.startFolders, (std::vector<std::string>{"", folder}));
    ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Kelvane\\" + application).c_str());
}

TEST(Win32ReportCommand, WritesTheReportIntoAFolderNamedOutsideTheAnsiCodePage) {
    TempDir dir;
    FlightToWrite flight;
    flight.title = "Caf\xe9 Racer";
    // The flight's title is saved as single-byte text in the logbook file.
    const auto logbook = dir.Save(LogbookWriter().Flight(flight));
    const std::string folder = PathToUtf8(dir.Path()) + "\\\xe6\x97\xa5\xe6\x9c\xac";
    std::filesystem::create_directory(PathFromUtf8(folder));
    const std::wstring application = L"QuillmereTest" + std::to_wstring(std::random_device{}());
    RegistrySettingsStore settings(L"Kelvane", application);
    ScriptedReport platform;
    platform.answer = folder + "\\june.html";

    // Success is a default Result. The chosen path is stored under MAIN/REPORTPATH and opened
    // once.
    EXPECT_EQ(MakeFlightReport(logbook, settings, platform), Result());
    EXPECT_EQ(settings.GetProfileString("MAIN", "REPORTPATH"), *platform.answer);
    EXPECT_EQ(platform.opened, std::vector<std::string>{*platform.answer});
    const std::string html = ReadFile(PathFromUtf8(*platform.answer));
    EXPECT_NE(html.find("<html"), std::string::npos);
    // The report must contain the title in the byte form searched for here, not in the bytes the
    // logbook stores.
    EXPECT_NE(html.find("Caf\xc3\xa9 Racer"), std::string::npos);

    // The next report is proposed beside the last, from the registry.
    platform.answer.reset();
    // A declined dialog gives nullopt rather than a Result. The proposal made before it is
    // report.html in the folder of the last report.
    EXPECT_EQ(MakeFlightReport(logbook, settings, platform), std::nullopt);
    EXPECT_EQ(platform.proposed.back(), folder + "\\report.html");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Kelvane\\" + application).c_str());
}

// The workbook's save dialog and message box answered from a script.
class ScriptedWorkbook : public WorkbookPlatform {
public:
    // answer is what the save dialog returns, and nullopt stands for a cancel. proposed records
    // each path offered, and messages records each message shown.
    std::optional<std::string> answer;
    std::vector<std::string> proposed;
    std::vector<UserMessage> messages;

    std::optional<std::string> AskWorkbookFile(const std::string& proposedPath) override {
        proposed.push_back(proposedPath);
        return answer;
    }
    void ShowMessage(const UserMessage& message) override { messages.push_back(message); }
};

TEST(Win32WorkbookCommand, WritesTheWorkbookIntoAFolderNamedOutsideTheAnsiCodePage) {
    TempDir dir;
    FlightToWrite flight;
    flight.title = "Caf\xe9 Racer";
    const auto logbook = dir.Save(LogbookWriter().Flight(flight));
    const std::string folder = PathToUtf8(dir.Path()) + "\\\xe6\x97\xa5\xe6\x9c\xac";
    std::filesystem::create_directory(PathFromUtf8(folder));
    const std::wstring application = L"QuillmereTest" + std::to_wstring(std::random_device{}());
    RegistrySettingsStore settings(L"Kelvane", application);
    ScriptedWorkbook platform;
    platform.answer = folder + "\\june.xlsx";

    // On success no message is shown, the path is stored under MAIN/WORKBOOKPATH, and the file
    // begins with the ZIP local-header signature that an .xlsx package begins with.
    EXPECT_EQ(ExportWorkbook(logbook, {}, settings, platform), Result{});
    EXPECT_EQ(settings.GetProfileString("MAIN", "WORKBOOKPATH"), *platform.answer);
    EXPECT_EQ(platform.messages, std::vector<UserMessage>{});
    EXPECT_EQ(ReadFile(PathFromUtf8(*platform.answer)).substr(0, 4), std::string("PK\x03\x04"));

    // The next workbook is proposed beside the last, from the registry; one
    // that cannot be written (over the logbook, under its own name or
    // another) is said in a warning with the system's reason.
    std::filesystem::create_hard_link(logbook, dir / "linked.xlsx");
    // Both targets are the logbook file itself, once by its own name and once through a hard link.
    // Each attempt must fail with a Result that names that target.
    for (const auto& target : {logbook, dir / "linked.xlsx"}) {
        platform.messages.clear();
        platform.answer = PathToUtf8(target);
        const std::optional<Result> written = ExportWorkbook(logbook, {}, settings, platform);
        ASSERT_TRUE(written.has_value());
        ASSERT_FALSE(written->Ok());
        EXPECT_EQ(written->GetFailure().path, target);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
        const std::string& text = platform.messages[0].text;
        // rfind at position 0 returns 0 only when the text starts with the prefix. The length
        // check then requires a reason after the colon and newline.
        EXPECT_EQ(text.rfind("Could not write " + PathToUtf8(target) + ":\n", 0), 0u) << text;
        EXPECT_GT(text.size(), ("Could not write " + PathToUtf8(target) + ":\n").size()) << text;
    }
    // proposed[1] comes from the first failing attempt, after the successful export, and lies in
    // the saved workbook's folder.
    EXPECT_EQ(platform.proposed[1], folder + "\\logbook.xlsx");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Kelvane\\" + application).c_str());
}
