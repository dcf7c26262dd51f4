// quill-window-driver.exe OUTDIR: drives a running Quillmere.exe from another
// process, as a user would, and writes what it saw into OUTDIR for the test
// script to compare: the title, each list as delimited text (titles, then
// rows; the logbook's last row, the totals, apart), the lists after header
// clicks, the layout, and the registry values the window wrote; the last
// column, the tooltips, the keyboard menu and the focused selection as lines
// of what it saw beside what it expected. Then it closes the window. Exit status 0 when every step
// could be carried out.
#include "settings/win32/widetext.h"
#include "settings/win32/windowsheaders.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kTitle[] = L"Quillmere 1.00D \u00A9 2026 Kelvane";
constexpr int kLogbookList = 1000, kPlanesList = 1002, kAirportsList = 1004, kStatsList = 1005;
constexpr int kCellRoom = 1024;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// A block of memory inside the window's process, for the messages whose
// structures must be readable there.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, std::size_t size)
        : m_process(process),
          m_address(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {
        if (!m_address)
            Fail("VirtualAllocEx failed");
    }
    ~RemoteMemory() { ::VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE); }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    template <typename T> T* At(std::size_t offset = 0) const {
        return reinterpret_cast<T*>(static_cast<char*>(m_address) + offset);
    }
    void Write(std::size_t offset, const void* data, std::size_t size) {
        if (!::WriteProcessMemory(m_process, At<char>(offset), data, size, nullptr))
            Fail("WriteProcessMemory failed");
    }
    void Read(std::size_t offset, void* data, std::size_t size) const {
        if (!::ReadProcessMemory(m_process, At<char>(offset), data, size, nullptr))
            Fail("ReadProcessMemory failed");
    }

private:
    HANDLE m_process;
    void* m_address;
};

// Text as the simulator's programs keep it: Windows-1252 bytes.
std::string To1252(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = ::WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                          nullptr, nullptr);
    return bytes;
}

class Window {
public:
    explicit Window(HWND dialog) : m_dialog(dialog) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(dialog, &processId);
        m_process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                      PROCESS_QUERY_INFORMATION,
                                  FALSE, processId);
        if (!m_process)
            Fail("OpenProcess failed");
    }
    ~Window() { ::CloseHandle(m_process); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND List(int id) const {
        HWND list = ::GetDlgItem(m_dialog, id);
        if (!list)
            Fail("no list " + std::to_string(id));
        return list;
    }

    std::wstring Cell(HWND list, int row, int column) const {
        RemoteMemory memory(m_process, sizeof(LVITEMW) + kCellRoom * sizeof(wchar_t));
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = column;
        item.pszText = memory.At<wchar_t>(sizeof(LVITEMW));
        item.cchTextMax = kCellRoom;
        memory.Write(0, &item, sizeof item);
        const auto length = ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                           reinterpret_cast<LPARAM>(memory.At<LVITEMW>()));
        std::wstring text(static_cast<std::size_t>(length), L'\0');
        if (length > 0)
            memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
        return text;
    }

    std::wstring ColumnTitle(HWND list, int column) const {
        RemoteMemory memory(m_process, sizeof(LVCOLUMNW) + kCellRoom * sizeof(wchar_t));
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = memory.At<wchar_t>(sizeof(LVCOLUMNW));
        info.cchTextMax = kCellRoom;
        memory.Write(0, &info, sizeof info);
        if (!::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                            reinterpret_cast<LPARAM>(memory.At<LVCOLUMNW>())))
            Fail("LVM_GETCOLUMNW failed");
        std::vector<wchar_t> text(kCellRoom, L'\0');
        memory.Read(sizeof(LVCOLUMNW), text.data(), text.size() * sizeof(wchar_t));
        return std::wstring(text.data());
    }

    // The list as the comma export writes it: titles, then its rows.
    std::string Delimited(HWND list, int rows) const {
        HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
        const int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        std::string text;
        for (int column = 0; column < columns; ++column)
            text += (column ? "," : "") + To1252(ColumnTitle(list, column));
        text += "\r\n";
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                text += (column ? "," : "") + To1252(Cell(list, row, column));
            text += "\r\n";
        }
        return text;
    }

    int RowCount(HWND list) const {
        return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    }

    // A left click on a header column, where a user would click.
    void ClickHeader(HWND list, int column) const {
        HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
        RemoteMemory memory(m_process, sizeof(RECT));
        if (!::SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                            reinterpret_cast<LPARAM>(memory.At<RECT>())))
            Fail("HDM_GETITEMRECT failed");
        RECT rect{};
        memory.Read(0, &rect, sizeof rect);
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::SendMessageW(header, WM_MOUSEMOVE, 0, at);
        ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(header, WM_LBUTTONUP, 0, at);
    }

    // A rectangle a list message writes (LVM_GETITEMRECT, LVM_GETSUBITEMRECT,
    // HDM_GETITEMRECT), with `in` as the message reads it; nothing on failure.
    std::optional<RECT> AskRect(HWND control, UINT message, WPARAM wParam, RECT in = {}) const {
        RemoteMemory memory(m_process, sizeof(RECT));
        memory.Write(0, &in, sizeof in);
        if (!::SendMessageW(control, message, wParam, reinterpret_cast<LPARAM>(memory.At<RECT>())))
            return std::nullopt;
        RECT rect{};
        memory.Read(0, &rect, sizeof rect);
        return rect;
    }

    // The rows' selection and focus, as the keyboard or mouse would leave them.
    void SetRowState(HWND list, int row, UINT state) const {
        RemoteMemory memory(m_process, sizeof(LVITEMW));
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = state;
        memory.Write(0, &item, sizeof item);
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                       reinterpret_cast<LPARAM>(memory.At<LVITEMW>()));
    }

    int StringWidth(HWND list, const std::wstring& text) const {
        RemoteMemory memory(m_process, (text.size() + 1) * sizeof(wchar_t));
        memory.Write(0, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        return static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                               reinterpret_cast<LPARAM>(memory.At<wchar_t>())));
    }

    HWND Dialog() const { return m_dialog; }

private:
    HWND m_dialog;
    HANDLE m_process = nullptr;
};

// " hscroll", " vscroll" for the scroll bars a list shows.
std::string ScrollBars(HWND list) {
    const auto style = ::GetWindowLongPtrW(list, GWL_STYLE);
    return std::string((style & WS_HSCROLL) ? " hscroll" : "") +
           ((style & WS_VSCROLL) ? " vscroll" : "");
}

void Save(const std::wstring& folder, const std::wstring& name, const std::string& bytes) {
    std::ofstream file(std::filesystem::path(folder) / name, std::ios::binary);
    file << bytes;
    if (!file)
        Fail("cannot write " + quill::WideToUtf8(name));
}

HWND WaitForWindow(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        // The dialog bears its title before its lists exist and before it
        // has set itself up; it is shown only once it has.
        HWND window = ::FindWindowW(L"#32770", kTitle);
        if (window && ::IsWindowVisible(window) && ::GetDlgItem(window, kLogbookList))
            return window;
        ::Sleep(100);
    }
    Fail("no window titled as the main window appeared");
}

std::string RegistryValue(const wchar_t* name) {
    wchar_t text[2048] = {};
    DWORD type = 0, bytes = sizeof text - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Kelvane\\Quillmere\\MAIN", name,
                       RRF_RT_ANY | RRF_NOEXPAND, &type, text, &bytes) != ERROR_SUCCESS)
        return "(absent)";
    return (type == REG_SZ ? "REG_SZ " : "type " + std::to_string(type) + " ") +
           quill::WideToUtf8(text);
}

// What the driver saw beside what it expected, one line each, "what|seen|expected".
class Checks {
public:
    template <typename T> void Add(const std::string& what, const T& seen, const T& expected) {
        m_text += what + "|" + Text(seen) + "|" + Text(expected) + "\n";
    }
    const std::string& Result() const { return m_text; }

private:
    static std::string Text(int value) { return std::to_string(value); }
    static std::string Text(bool value) { return value ? "yes" : "no"; }
    static std::string Text(const std::wstring& value) { return quill::WideToUtf8(value); }
    static std::string Text(const POINT& value) {
        return std::to_string(value.x) + "," + std::to_string(value.y);
    }
    std::string m_text;
};

void SetClientSize(HWND dialog, int width, int height) {
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    ::SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER);
}

int ColumnCount(HWND list) {
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    return static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

int ColumnWidth(HWND list, int column) {
    return static_cast<int>(
        ::SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

int ColumnsWidth(HWND list) {
    int width = 0;
    for (int column = 0; column < ColumnCount(list); ++column)
        width += ColumnWidth(list, column);
    return width;
}

int ClientWidth(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return client.right;
}

// The logbook list's last column in a wide window, after another column is
// dragged wider with the mouse, and in a narrow window again.
void CheckLastColumn(const Window& window, Checks& checks) {
    HWND list = window.List(kLogbookList);
    const int last = ColumnCount(list) - 1;
    const int ownWidth = ColumnWidth(list, last);
    SetClientSize(window.Dialog(), 1400, 600);
    checks.Add("wide window: the columns end at the list's edge", ColumnsWidth(list),
               ClientWidth(list));
    checks.Add("wide window: no horizontal scroll bar",
               (::GetWindowLongPtrW(list, GWL_STYLE) & WS_HSCROLL) != 0, false);

    // The divider after the Plane column, dragged 40 pixels to the right.
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    const std::optional<RECT> plane = window.AskRect(header, HDM_GETITEMRECT, 2);
    if (!plane)
        Fail("HDM_GETITEMRECT failed");
    const int planeWidth = ColumnWidth(list, 2);
    const int y = (plane->top + plane->bottom) / 2;
    ::SendMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(plane->right - 1, y));
    ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(plane->right - 1, y));
    ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(plane->right + 19, y));
    ::SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(plane->right + 39, y));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(plane->right + 39, y));
    checks.Add("the dragged column is wider", ColumnWidth(list, 2), planeWidth + 40);
    checks.Add("after the drag: the columns end at the list's edge", ColumnsWidth(list),
               ClientWidth(list));

    SetClientSize(window.Dialog(), 1000, 600);
    checks.Add("narrow window: the last column has its own width", ColumnWidth(list, last),
               ownWidth);
}

std::vector<HWND> VisibleWindowsOf(DWORD thread, const wchar_t* className) {
    struct Search {
        const wchar_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    ::EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (::IsWindowVisible(window) && ::lstrcmpiW(name, search.className) == 0)
                search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a shown tooltip of the window's thread, waiting up to `tenths`
// tenths of a second for one; empty when none shows.
std::wstring ShownTooltip(HWND dialog, int tenths) {
    const DWORD thread = ::GetWindowThreadProcessId(dialog, nullptr);
    for (int i = 0; i < tenths; ++i) {
        for (HWND tip : VisibleWindowsOf(thread, TOOLTIPS_CLASSW)) {
            wchar_t text[1024] = {};
            ::SendMessageW(tip, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
            if (*text)
                return text;
        }
        ::Sleep(100);
    }
    return {};
}

// Rests the mouse on a cell and returns the tooltip that shows, if any.
std::wstring TooltipOverCell(const Window& window, HWND list, int row, int column) {
    RECT in{LVIR_BOUNDS, column, 0, 0};
    std::optional<RECT> cell =
        window.AskRect(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), in);
    if (!cell)
        Fail("LVM_GETSUBITEMRECT failed");
    if (column == 0) // the first column's rectangle is the whole row's
        cell->right = cell->left + ColumnWidth(list, 0);
    POINT at{(cell->left + cell->right) / 2, (cell->top + cell->bottom) / 2};
    // Away first, so the tooltip of another cell is gone.
    ::SetCursorPos(0, 0);
    ::Sleep(300);
    POINT screen = at;
    ::ClientToScreen(list, &screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    return ShownTooltip(window.Dialog(), 30);
}

// A cut cell shows its whole text as a tooltip, a whole one none.
void CheckTooltips(const Window& window, Checks& checks) {
    HWND list = window.List(kLogbookList);
    int cut = -1;
    const int rows = window.RowCount(list);
    for (int row = 0; row < rows && cut < 0; ++row)
        if (window.StringWidth(list, window.Cell(list, row, 2)) > ColumnWidth(list, 2))
            cut = row;
    if (cut < 0)
        Fail("no plane's name is cut in the logbook list");
    ::SetForegroundWindow(window.Dialog());
    checks.Add("a cut cell's tooltip", TooltipOverCell(window, list, cut, 2),
               window.Cell(list, cut, 2));
    checks.Add("a whole cell's tooltip", TooltipOverCell(window, list, 0, 0), std::wstring());
    // An airport code of the bundled table is named, another stays bare, in
    // the rows of a logbook that holds them (the generated ones of 200 flights
    // do; a short one may not).
    const auto rowWith = [&](HWND in, int column, const wchar_t* code) {
        for (int row = 0; row < window.RowCount(in); ++row) {
            if (window.Cell(in, row, column) == code) {
                ::SendMessageW(in, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
                return row;
            }
        }
        return -1;
    };
    HWND airports = window.List(kAirportsList);
    if (const int row = rowWith(list, 4, L"KSEA"); row >= 0)
        checks.Add("a known departure's tooltip", TooltipOverCell(window, list, row, 4),
                   std::wstring(L"Seattle Tacoma International Airport, Seattle, US"));
    if (const int row = rowWith(list, 5, L"S43"); row >= 0)
        checks.Add("an unknown arrival's tooltip", TooltipOverCell(window, list, row, 5),
                   std::wstring());
    if (const int row = rowWith(airports, 0, L"LFPG"); row >= 0)
        checks.Add("a known airport's tooltip", TooltipOverCell(window, airports, row, 0),
                   std::wstring(L"Charles de Gaulle International Airport, Paris, FR"));
    ::SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    ::SendMessageW(airports, LVM_ENSUREVISIBLE, 0, FALSE);
    ::SetCursorPos(0, 0);
}

// Presses the keys together, as a person would: down in order, up in reverse.
void Press(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(::GlobalLock(data))) {
            text = bytes;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// The Menu key and Shift+F10 on a focused row open the export menu on that
// row; its last export entry, "Copy to clipboard", copies the focused list.
// Its last entry of all, About, opens the About box once the menu is gone.
void CheckKeyboardMenu(const Window& window, Checks& checks) {
    HWND list = window.List(kPlanesList);
    const DWORD thread = ::GetWindowThreadProcessId(window.Dialog(), nullptr);
    const struct {
        std::initializer_list<WORD> keys;
        const char* name;
        int row;
    } presses[] = {{{VK_APPS}, "the Menu key", 2}, {{VK_SHIFT, VK_F10}, "Shift+F10", 4}};
    for (const auto& press : presses) {
        ::SetForegroundWindow(window.Dialog());
        ::SendMessageW(window.Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
        window.SetRowState(list, press.row, LVIS_SELECTED | LVIS_FOCUSED);
        const std::optional<RECT> row = window.AskRect(
            list, LVM_GETITEMRECT, static_cast<WPARAM>(press.row), {LVIR_BOUNDS, 0, 0, 0});
        if (!row)
            Fail("LVM_GETITEMRECT failed");
        POINT expected{8, row->bottom - 1};
        ::ClientToScreen(list, &expected);
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        ::Sleep(200);
        Press(press.keys);
        std::vector<HWND> menus;
        for (int i = 0; i < 50 && menus.empty(); ++i) {
            menus = VisibleWindowsOf(thread, L"#32768");
            if (menus.empty())
                ::Sleep(100);
        }
        if (menus.empty())
            Fail(std::string(press.name) + " opened no menu");
        RECT menu{};
        ::GetWindowRect(menus.front(), &menu);
        checks.Add(std::string(press.name) + ": the menu's corner", POINT{menu.left, menu.top},
                   expected);
        // From no entry up past About, Export Workbook, Flight Report and
        // Open Logbook (the separator is skipped) to the last export entry.
        for (int up = 0; up < 5; ++up)
            Press({VK_UP});
        Press({VK_RETURN});
        for (int i = 0; i < 50 && !VisibleWindowsOf(thread, L"#32768").empty(); ++i)
            ::Sleep(100);
        std::string copied;
        for (int i = 0; i < 50 && copied.empty(); ++i) {
            copied = ClipboardText();
            if (copied.empty())
                ::Sleep(100);
        }
        checks.Add(std::string(press.name) + ": its last entry copies the focused list",
                   copied == window.Delimited(list, window.RowCount(list)), true);
    }

    ::SetForegroundWindow(window.Dialog());
    ::Sleep(200);
    Press({VK_APPS});
    for (int i = 0; i < 50 && VisibleWindowsOf(thread, L"#32768").empty(); ++i)
        ::Sleep(100);
    Press({VK_UP});
    Press({VK_RETURN});
    HWND about = nullptr;
    for (int i = 0; i < 100 && !about; ++i) {
        about = ::FindWindowW(L"#32770", L"About Quillmere");
        if (!about)
            ::Sleep(100);
    }
    checks.Add("the list menu's last entry opens the About box", about != nullptr, true);
    checks.Add("the list menu is gone while the About box is open",
               VisibleWindowsOf(thread, L"#32768").empty(), true);
    if (about) {
        ::PostMessageW(about, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 100 && ::IsWindow(about); ++i)
            ::Sleep(100);
    }
}

// With a row selected in two lists, only the focused list shows its selection.
void CheckFocusSelection(const Window& window, Checks& checks) {
    HWND planes = window.List(kPlanesList);
    HWND airports = window.List(kAirportsList);
    window.SetRowState(planes, 0, LVIS_SELECTED | LVIS_FOCUSED);
    window.SetRowState(airports, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ::SendMessageW(window.Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(airports), TRUE);
    ::SetForegroundWindow(window.Dialog());
    ::RedrawWindow(window.Dialog(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ::Sleep(500);
    // The end of a row's last column, where no text is drawn.
    const auto colour = [&](HWND list, int row) {
        const int last = ColumnCount(list) - 1;
        const std::optional<RECT> cell = window.AskRect(
            list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), {LVIR_BOUNDS, last, 0, 0});
        if (!cell)
            Fail("LVM_GETSUBITEMRECT failed");
        POINT at{cell->right - 3, (cell->top + cell->bottom) / 2};
        ::ClientToScreen(list, &at);
        HDC screen = ::GetDC(nullptr);
        const COLORREF pixel = ::GetPixel(screen, at.x, at.y);
        ::ReleaseDC(nullptr, screen);
        return static_cast<int>(pixel);
    };
    checks.Add("the focused list shows its selection", colour(airports, 0),
               static_cast<int>(::GetSysColor(COLOR_HIGHLIGHT)));
    checks.Add("a list without the focus draws its selection as a plain row", colour(planes, 0),
               colour(planes, 1));
}

// The screen's pixels in a window's rectangle, as a person sees them.
std::vector<COLORREF> ScreenPixels(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return {};
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<COLORREF> pixels;
    if (bitmap && bits) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ::SelectObject(memory, old);
        const auto* first = static_cast<const COLORREF*>(bits);
        pixels.assign(first, first + static_cast<std::size_t>(width) * height);
    }
    if (bitmap)
        ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

int DistinctColours(const std::vector<COLORREF>& pixels) {
    std::vector<COLORREF> colours = pixels;
    std::sort(colours.begin(), colours.end());
    return static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// A list's pixels as the screen shows it, saved as a PPM picture for the
// script to compare and to look at. The pixels are the 32-bit words of a
// top-down DIB: 0x00RRGGBB.
void SavePicture(const std::wstring& path, HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const std::vector<COLORREF> pixels = ScreenPixels(window);
    std::string bytes = "P6\n" + std::to_string(rect.right - rect.left) + " " +
                        std::to_string(rect.bottom - rect.top) + "\n255\n";
    for (const COLORREF pixel : pixels) {
        bytes += static_cast<char>((pixel >> 16) & 0xFF);
        bytes += static_cast<char>((pixel >> 8) & 0xFF);
        bytes += static_cast<char>(pixel & 0xFF);
    }
    std::ofstream file(std::filesystem::path(path), std::ios::binary);
    file << bytes;
    if (!file)
        Fail("cannot write " + quill::WideToUtf8(path));
}

// Until the window's thread has handled what was sent and posted to it, and
// painted what that left to paint.
void Settle(HWND dialog) {
    for (int i = 0; i < 3; ++i) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
        ::Sleep(400);
    }
}

// Each list as it stands, then as the same window redrawn whole shows it.
struct ListPictures {
    std::vector<std::vector<COLORREF>> seen, redrawn;
};

ListPictures PictureLists(const Window& window, const std::vector<int>& ids) {
    ListPictures pictures;
    Settle(window.Dialog());
    for (const int id : ids)
        pictures.seen.push_back(ScreenPixels(window.List(id)));
    ::RedrawWindow(window.Dialog(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle(window.Dialog());
    for (const int id : ids)
        pictures.redrawn.push_back(ScreenPixels(window.List(id)));
    return pictures;
}

constexpr struct {
    int id;
    const char* name;
} kListNames[] = {{kLogbookList, "logbook"},
                  {kStatsList, "statistics"},
                  {kPlanesList, "planes"},
                  {kAirportsList, "airports"}};

// Grown by its frame and maximised, the window shows every list whole at
// once, as a full redraw (F5's) would show it: not grey, not another list's
// fragments.
void CheckRedrawWhenGrown(const Window& window, Checks& checks) {
    const struct {
        const char* name;
        void (*grow)(HWND);
    } steps[] = {
        {"grown", [](HWND dialog) { SetClientSize(dialog, 1300, 800); }},
        {"maximised", [](HWND dialog) { ::SendMessageW(dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
    };
    std::vector<int> ids;
    for (const auto& list : kListNames)
        ids.push_back(list.id);
    for (const auto& step : steps) {
        SetClientSize(window.Dialog(), 1000, 600);
        ::SetForegroundWindow(window.Dialog());
        ::SetCursorPos(0, 0);
        Settle(window.Dialog());
        step.grow(window.Dialog());
        const ListPictures pictures = PictureLists(window, ids);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::string what = std::string(step.name) + ": the " + kListNames[i].name;
            checks.Add(what + " list shows its rows", DistinctColours(pictures.redrawn[i]) > 2,
                       true);
            checks.Add(what + " list is drawn as when redrawn whole",
                       pictures.seen[i] == pictures.redrawn[i], true);
        }
        ::SendMessageW(window.Dialog(), WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    SetClientSize(window.Dialog(), 1000, 600);
}

// Minimised and restored, the logbook list shows the rows it showed, with
// the same selection.
void CheckMinimiseKeepsThePlace(const Window& window, Checks& checks) {
    HWND list = window.List(kLogbookList);
    const int rows = window.RowCount(list);
    if (rows < 150)
        return; // a logbook too short to scroll (the later starts')
    SetClientSize(window.Dialog(), 1000, 600);
    ::SendMessageW(window.Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
    window.SetRowState(list, -1, 0);
    window.SetRowState(list, 120, LVIS_SELECTED | LVIS_FOCUSED);
    ::SendMessageW(list, LVM_ENSUREVISIBLE, rows - 2, FALSE);
    ::SendMessageW(list, LVM_ENSUREVISIBLE, 120, FALSE);
    const auto place = [&] {
        return std::to_wstring(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0)) + L" top, " +
               std::to_wstring(
                   ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) +
               L" selected";
    };
    const ListPictures before = PictureLists(window, {kLogbookList});
    const std::wstring placeBefore = place();
    ::SendMessageW(window.Dialog(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Settle(window.Dialog());
    ::SendMessageW(window.Dialog(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ::SetForegroundWindow(window.Dialog());
    Settle(window.Dialog());
    checks.Add("restored: the logbook list's top row and selection", place(), placeBefore);
    checks.Add("restored: the logbook list is drawn as before",
               ScreenPixels(list) == before.redrawn.front(), true);
}

// Every cell of a number column shows whole, the totals row's included, and
// the planes list still fits its width: Plane gave up what Hours needed.
void CheckNumbersWhole(const Window& window, Checks& checks) {
    // The room a list view leaves around a cell's text, both sides together.
    constexpr int kCellPadding = 12;
    const struct {
        int id;
        std::vector<int> columns;
        const char* name;
    } numbers[] = {{kLogbookList, {6, 7, 8, 9, 10, 13}, "logbook"},
                   {kPlanesList, {1}, "planes"},
                   {kAirportsList, {1, 2}, "airports"}};
    for (const auto& list : numbers) {
        HWND view = window.List(list.id);
        for (const int column : list.columns) {
            int widest = 0;
            std::wstring widestText;
            for (int row = 0; row < window.RowCount(view); ++row) {
                const std::wstring text = window.Cell(view, row, column);
                const int width = window.StringWidth(view, text) + kCellPadding;
                if (width > widest) {
                    widest = width;
                    widestText = text;
                }
            }
            checks.Add(std::string(list.name) + " column " + std::to_string(column) + " shows " +
                           To1252(widestText) + " whole",
                       widest <= ColumnWidth(view, column), true);
        }
    }
    HWND planes = window.List(kPlanesList);
    checks.Add("the planes list's columns fit its width",
               ColumnsWidth(planes) <= ClientWidth(planes), true);
}

// A list's screen pixels with where its client area lies in them.
struct ListPicture {
    std::vector<COLORREF> pixels;
    int width = 0;
    POINT client{}; // the client area's corner in the picture
    RECT clientRect{};

    COLORREF At(int x, int y) const { // in client coordinates
        return pixels[static_cast<std::size_t>(y + client.y) * width + x + client.x];
    }
};

ListPicture PictureOf(HWND list) {
    ListPicture picture;
    RECT frame{};
    ::GetWindowRect(list, &frame);
    picture.width = frame.right - frame.left;
    picture.pixels = ScreenPixels(list);
    POINT corner{0, 0};
    ::ClientToScreen(list, &corner);
    picture.client = {corner.x - frame.left, corner.y - frame.top};
    ::GetClientRect(list, &picture.clientRect);
    return picture;
}

// Every cell of a number column in view shows on the screen as it does in
// the same column made 100 pixels wider, and nothing of it lies in the added
// width: a number cut short, or ended with "...", fails. The rows in view
// include the one of the column's widest text. The planes list's Plane column
// first gives Hours the room.
void CheckNumbersByPixels(const Window& window, Checks& checks) {
    constexpr int kWider = 100;
    const struct {
        int id;
        std::vector<int> columns;
        const char* name;
    } numbers[] = {{kLogbookList, {6, 7, 8, 9, 10}, "logbook"}, {kPlanesList, {1}, "planes"}};
    SetClientSize(window.Dialog(), 1000, 600);
    ::SetCursorPos(0, 0);
    for (const auto& list : numbers) {
        HWND view = window.List(list.id);
        const int rows = window.RowCount(view);
        if (rows == 0)
            continue;
        const int planeWidth = ColumnWidth(view, 0);
        if (list.id == kPlanesList)
            ::SendMessageW(view, LVM_SETCOLUMNWIDTH, 0, planeWidth - kWider);
        for (const int column : list.columns) {
            const std::string what = std::string("pixels: the ") + list.name + " list's column " +
                                     std::to_string(column);
            // In view: the row of the column's widest text, the most likely cut.
            int widest = 0, widestRow = 0;
            for (int row = 0; row < rows; ++row) {
                const int text = window.StringWidth(view, window.Cell(view, row, column));
                if (text > widest) {
                    widest = text;
                    widestRow = row;
                }
            }
            ::SendMessageW(view, LVM_ENSUREVISIBLE, static_cast<WPARAM>(widestRow), FALSE);
            const int top = static_cast<int>(::SendMessageW(view, LVM_GETTOPINDEX, 0, 0));
            const std::optional<RECT> cell = window.AskRect(
                view, LVM_GETSUBITEMRECT, static_cast<WPARAM>(top), {LVIR_BOUNDS, column, 0, 0});
            if (!cell)
                Fail("LVM_GETSUBITEMRECT failed");
            const int width = ColumnWidth(view, column);
            Settle(window.Dialog());
            const ListPicture before = PictureOf(view);
            ::SendMessageW(view, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width + kWider);
            Settle(window.Dialog());
            const ListPicture after = PictureOf(view);
            ::SendMessageW(view, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width);
            const int bottom = std::min(before.clientRect.bottom, after.clientRect.bottom);
            const int right = std::min<int>(cell->right, before.clientRect.right);
            bool same = true, blank = true;
            for (int y = cell->top; y < bottom; ++y) {
                for (int x = std::max(0, static_cast<int>(cell->left)); x < right; ++x)
                    same = same && before.At(x, y) == after.At(x, y);
                const int end = std::min<int>(cell->right + kWider - 2, after.clientRect.right);
                for (int x = cell->right + 2; x < end; ++x)
                    blank = blank && after.At(x, y) == after.At(cell->right + 2, y);
            }
            checks.Add(what + " shows as when wider", same, true);
            checks.Add(what + " ends within its width", blank, true);
        }
        if (list.id == kPlanesList)
            ::SendMessageW(view, LVM_SETCOLUMNWIDTH, 0, planeWidth);
        ::SendMessageW(view, LVM_ENSUREVISIBLE, 0, FALSE);
    }
}

// With a replacement, it is copied over the logbook once the lists were read.
void Drive(const std::wstring& out, const std::wstring& replacement, const std::wstring& logbook) {
    const Window window(WaitForWindow(60));
    wchar_t title[256] = {};
    ::GetWindowTextW(window.Dialog(), title, 256);
    Save(out, L"title.txt", quill::WideToUtf8(title));

    const struct {
        int id;
        const wchar_t* name;
    } lists[] = {{kLogbookList, L"logbook"},
                 {kStatsList, L"stats"},
                 {kPlanesList, L"planes"},
                 {kAirportsList, L"airports"}};
    for (const auto& list : lists) {
        HWND view = window.List(list.id);
        int rows = window.RowCount(view);
        if (list.id == kLogbookList && rows > 0) {
            // The totals row stays last, and the export leaves it out.
            Save(out, L"totals.txt", To1252(window.Cell(view, rows - 1, 0)));
            --rows;
        }
        Save(out, std::wstring(list.name) + L".csv", window.Delimited(view, rows));
    }

    // A client area of 1000 x 600 pixels: the lists where the layout puts them.
    SetClientSize(window.Dialog(), 1000, 600);
    RECT client{};
    ::GetClientRect(window.Dialog(), &client);
    std::string layout =
        "client " + std::to_string(client.right) + "x" + std::to_string(client.bottom) + "\n";
    for (const auto& list : lists) {
        RECT rect{};
        ::GetWindowRect(window.List(list.id), &rect);
        ::MapWindowPoints(nullptr, window.Dialog(), reinterpret_cast<POINT*>(&rect), 2);
        layout += quill::WideToUtf8(list.name) + " " + std::to_string(rect.left) + "," +
                  std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) + "x" +
                  std::to_string(rect.bottom - rect.top) + ScrollBars(window.List(list.id)) + "\n";
    }
    // What the statistics list needs for ten rows, measured from outside.
    HWND stats = window.List(kStatsList);
    const std::optional<RECT> statsRow =
        window.AskRect(stats, LVM_GETITEMRECT, 0, {LVIR_BOUNDS, 0, 0, 0});
    RECT header{};
    ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageW(stats, LVM_GETHEADER, 0, 0)), &header);
    RECT statsFrame{0, 0, 0, 0};
    ::AdjustWindowRectEx(&statsFrame,
                         static_cast<DWORD>(::GetWindowLongPtrW(stats, GWL_STYLE)) &
                             ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL),
                         FALSE, static_cast<DWORD>(::GetWindowLongPtrW(stats, GWL_EXSTYLE)));
    if (statsRow)
        layout +=
            "stats-ten-rows " +
            std::to_string(header.bottom - header.top + 10 * (statsRow->bottom - statsRow->top) +
                           statsFrame.bottom - statsFrame.top) +
            "\n";
    Save(out, L"layout.txt", layout);

    Checks checks;
    CheckLastColumn(window, checks);
    CheckTooltips(window, checks);
    CheckKeyboardMenu(window, checks);
    CheckFocusSelection(window, checks);
    CheckRedrawWhenGrown(window, checks);
    CheckMinimiseKeepsThePlace(window, checks);
    CheckNumbersWhole(window, checks);
    CheckNumbersByPixels(window, checks);
    Save(out, L"checks.txt", checks.Result());

    const struct {
        int id;
        int column;
        const wchar_t* name;
    } clicks[] = {
        {kPlanesList, 1, L"click1-planes.csv"},   {kPlanesList, 1, L"click2-planes.csv"},
        {kPlanesList, 0, L"click3-planes.csv"},   {kAirportsList, 1, L"click4-airports.csv"},
        {kLogbookList, 0, L"click5-logbook.csv"}, {kStatsList, 0, L"click6-stats.csv"},
    };
    for (const auto& click : clicks) {
        HWND view = window.List(click.id);
        window.ClickHeader(view, click.column);
        int rows = window.RowCount(view);
        if (click.id == kLogbookList && rows > 0)
            --rows;
        Save(out, click.name, window.Delimited(view, rows));
    }

    // The logbook replaced while the window is open: it follows, without F5.
    if (!replacement.empty()) {
        HWND view = window.List(kLogbookList);
        const int before = window.RowCount(view);
        if (!::CopyFileW(replacement.c_str(), logbook.c_str(), FALSE))
            Fail("the logbook could not be replaced");
        for (int i = 0; i < 150 && window.RowCount(view) == before; ++i)
            ::Sleep(100);
        const int rows = window.RowCount(view);
        Save(out, L"followed-logbook.csv", window.Delimited(view, rows > 0 ? rows - 1 : 0));
    }

    std::string registry;
    for (const wchar_t* name : {L"LOGBOOK", L"EXPORTPATH", L"CSVPLANES"})
        registry += quill::WideToUtf8(name) + "=" + RegistryValue(name) + "\n";
    Save(out, L"registry.txt", registry);

    // The About item of the system menu: a modal box over the window, closed by OK.
    ::PostMessageW(window.Dialog(), WM_SYSCOMMAND, 0x0010, 0);
    HWND about = nullptr;
    for (int i = 0; i < 100 && !about; ++i) {
        about = ::FindWindowW(L"#32770", L"About Quillmere");
        if (!about)
            ::Sleep(100);
    }
    if (!about)
        Fail("the About box did not open");
    std::string texts = ::GetWindow(about, GW_OWNER) == window.Dialog() ? "owner=main\n" : "";
    texts += ::IsWindowEnabled(window.Dialog()) ? "" : "main=disabled\n";
    // Centred on the main window, as a framework's modal dialog opens.
    RECT mainFrame{}, aboutFrame{};
    ::GetWindowRect(window.Dialog(), &mainFrame);
    ::GetWindowRect(about, &aboutFrame);
    const int dx = (aboutFrame.left + aboutFrame.right) - (mainFrame.left + mainFrame.right);
    const int dy = (aboutFrame.top + aboutFrame.bottom) - (mainFrame.top + mainFrame.bottom);
    texts += std::abs(dx) <= 2 && std::abs(dy) <= 2
                 ? "centre=main\n"
                 : "centre off by " + std::to_string(dx / 2) + "," + std::to_string(dy / 2) + "\n";
    for (HWND child = ::GetWindow(about, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[256] = {};
        ::GetWindowTextW(child, text, 256);
        if (*text && *text != L'\xFFFF') // not the icon's resource number
            texts += quill::WideToUtf8(text) + "\n";
    }
    Save(out, L"about.txt", texts);
    ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && ::IsWindow(about); ++i)
        ::Sleep(100);
    if (::IsWindow(about))
        Fail("OK did not close the About box");

    ::PostMessageW(window.Dialog(), WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && ::IsWindow(window.Dialog()); ++i)
        ::Sleep(100);
    if (::IsWindow(window.Dialog()))
        Fail("the window did not close");
}

// The message box of Quillmere.exe's command line: its texts into box.txt,
// then OK.
void ReadMessageBox(const std::wstring& out) {
    HWND box = nullptr;
    for (int i = 0; i < 600 && !box; ++i) {
        box = ::FindWindowW(L"#32770", L"Quillmere");
        if (!box)
            ::Sleep(100);
    }
    if (!box)
        Fail("no message box titled Quillmere");
    std::string texts;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[4096] = {};
        ::GetWindowTextW(child, text, 4096);
        if (*text)
            texts += quill::WideToUtf8(text) + "\n";
    }
    Save(out, L"box.txt", texts);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A command whose work throws: Export Workbook from the system menu, its
// save dialog answered with OUTDIR\book.xlsx; the box the window then
// shows is read (box.txt) and closed, and the window is closed.
void StoppedCommand(const std::wstring& out) {
    constexpr WPARAM kExportWorkbook = 0x0050; // IDM_EXPORTWORKBOOK
    const Window window(WaitForWindow(60));
    Settle(window.Dialog());
    const DWORD thread = ::GetWindowThreadProcessId(window.Dialog(), nullptr);
    ::PostMessageW(window.Dialog(), WM_SYSCOMMAND, kExportWorkbook, 0);
    HWND save = nullptr;
    for (int i = 0; i < 600 && !save; ++i) {
        for (HWND dialog : VisibleWindowsOf(thread, L"#32770"))
            if (dialog != window.Dialog())
                save = dialog;
        if (!save)
            ::Sleep(100);
    }
    if (!save)
        Fail("no save dialog for the workbook");
    wchar_t full[MAX_PATH] = {};
    ::GetFullPathNameW((out + L"\\book.xlsx").c_str(), MAX_PATH, full, nullptr);
    // The name box: cmb13 in Windows' dialog, edt1 in Wine's.
    for (const int box : {0x47c, 0x480})
        ::SetDlgItemTextW(save, box, full);
    ::PostMessageW(save, WM_COMMAND, IDOK, 0);
    ReadMessageBox(out);
    ::PostMessageW(window.Dialog(), WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && ::IsWindow(window.Dialog()); ++i)
        ::Sleep(100);
    if (::IsWindow(window.Dialog()))
        Fail("the window did not close");
}

// A window started on a logbook it cannot read: its rows and the registry,
// then it is closed.
void Glance(const std::wstring& out) {
    const Window window(WaitForWindow(60));
    Settle(window.Dialog());
    std::string seen;
    for (const auto& list : kListNames)
        seen += std::string(list.name) + " " +
                std::to_string(window.RowCount(window.List(list.id))) + "\n";
    seen += "LOGBOOK=" + RegistryValue(L"LOGBOOK") + "\n";
    Save(out, L"glance.txt", seen);
    SavePicture(out + L"\\logbook.ppm", window.List(kLogbookList));
    ::PostMessageW(window.Dialog(), WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && ::IsWindow(window.Dialog()); ++i)
        ::Sleep(100);
    if (::IsWindow(window.Dialog()))
        Fail("the window did not close");
}

// The lists of a window in a client area of 1000 x 600 pixels, saved as
// pictures (logbook.ppm and so on) with the remembered logbook, then the
// window is closed. The logbook list has the focus and its fourth row picked,
// as a pilot's click leaves it, so windows that came to their logbook in
// other ways can be compared. With `dropTarget`, the screen point of the
// logbook list's middle is written to target.txt first, and the pictures
// wait until a file dropped there has replaced the lists.
void Picture(const std::wstring& out, bool dropTarget) {
    const Window window(WaitForWindow(60));
    SetClientSize(window.Dialog(), 1000, 600);
    HWND logbook = window.List(kLogbookList);
    ::SetForegroundWindow(window.Dialog());
    Settle(window.Dialog());
    if (dropTarget) {
        RECT rect{};
        ::GetWindowRect(logbook, &rect);
        const std::string before = window.Delimited(logbook, window.RowCount(logbook));
        Save(out, L"target.txt",
             std::to_string((rect.left + rect.right) / 2) + " " +
                 std::to_string((rect.top + rect.bottom) / 2) + "\n");
        bool replaced = false;
        for (int i = 0; i < 1200 && !replaced; ++i) {
            ::Sleep(100);
            replaced = window.Delimited(logbook, window.RowCount(logbook)) != before;
        }
        if (!replaced)
            Fail("no dropped logbook replaced the lists in two minutes");
    }
    ::SetCursorPos(0, 0);
    ::SendMessageW(window.Dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(logbook), TRUE);
    window.SetRowState(logbook, -1, 0);
    window.SetRowState(logbook, 3, LVIS_SELECTED | LVIS_FOCUSED);
    for (const auto& list : kListNames)
        ::SendMessageW(window.List(list.id), LVM_ENSUREVISIBLE, 0, FALSE);
    Settle(window.Dialog());
    for (const auto& list : kListNames)
        SavePicture(out + L"\\" + quill::Utf8ToWide(list.name) + L".ppm", window.List(list.id));
    Save(out, L"registry.txt", "LOGBOOK=" + RegistryValue(L"LOGBOOK") + "\n");
    ::PostMessageW(window.Dialog(), WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && ::IsWindow(window.Dialog()); ++i)
        ::Sleep(100);
    if (::IsWindow(window.Dialog()))
        Fail("the window did not close");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc == 3 ? argv[1] : L"";
    const bool box = mode == L"--box", glance = mode == L"--glance", stopped = mode == L"--stopped";
    const bool picture = mode == L"--picture", dropped = mode == L"--dropped";
    if (argc != 2 && argc != 4 && !box && !glance && !stopped && !picture && !dropped) {
        std::fputs(
            "usage: quill-window-driver OUTDIR [REPLACEMENT LOGBOOK]\n"
            "       quill-window-driver --box|--glance|--stopped|--picture|--dropped OUTDIR\n",
            stderr);
        return 2;
    }
    try {
        if (box)
            ReadMessageBox(argv[2]);
        else if (glance)
            Glance(argv[2]);
        else if (stopped)
            StoppedCommand(argv[2]);
        else if (picture || dropped)
            Picture(argv[2], dropped);
        else
            Drive(argv[1], argc == 4 ? argv[2] : L"", argc == 4 ? argv[3] : L"");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quill-window-driver: %s\n", error.what());
        return 1;
    }
    return 0;
}
