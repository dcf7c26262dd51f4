// quill-window-driver.exe OUTDIR: drives a running Quillmere.exe from another
// process, as a user would, and writes what it saw into OUTDIR for the test
// script to compare: the title, each list as delimited text (titles, then
// rows; the logbook's last row, the totals, apart), the lists after header
// clicks, and the registry values the window wrote. Then it closes the
// window. Exit status 0 when every step could be carried out.
#include "win32/widetext.h"
#include "win32/windowsheaders.h"

#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
        : process_(process),
          address_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {
        if (!address_)
            Fail("VirtualAllocEx failed");
    }
    ~RemoteMemory() { ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE); }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    template <typename T> T* At(std::size_t offset = 0) const {
        return reinterpret_cast<T*>(static_cast<char*>(address_) + offset);
    }
    void Write(std::size_t offset, const void* data, std::size_t size) {
        if (!::WriteProcessMemory(process_, At<char>(offset), data, size, nullptr))
            Fail("WriteProcessMemory failed");
    }
    void Read(std::size_t offset, void* data, std::size_t size) const {
        if (!::ReadProcessMemory(process_, At<char>(offset), data, size, nullptr))
            Fail("ReadProcessMemory failed");
    }

private:
    HANDLE process_;
    void* address_;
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
    explicit Window(HWND dialog) : dialog_(dialog) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(dialog, &processId);
        process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                     PROCESS_QUERY_INFORMATION,
                                 FALSE, processId);
        if (!process_)
            Fail("OpenProcess failed");
    }
    ~Window() { ::CloseHandle(process_); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND List(int id) const {
        HWND list = ::GetDlgItem(dialog_, id);
        if (!list)
            Fail("no list " + std::to_string(id));
        return list;
    }

    std::wstring Cell(HWND list, int row, int column) const {
        RemoteMemory memory(process_, sizeof(LVITEMW) + kCellRoom * sizeof(wchar_t));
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
        RemoteMemory memory(process_, sizeof(LVCOLUMNW) + kCellRoom * sizeof(wchar_t));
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
        RemoteMemory memory(process_, sizeof(RECT));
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

    HWND Dialog() const { return dialog_; }

private:
    HWND dialog_;
    HANDLE process_ = nullptr;
};

void Save(const std::wstring& folder, const std::wstring& name, const std::string& bytes) {
    std::ofstream file(std::filesystem::path(folder) / name, std::ios::binary);
    file << bytes;
    if (!file)
        Fail("cannot write " + quill::WideToUtf8(name));
}

HWND WaitForWindow(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND window = ::FindWindowW(L"#32770", kTitle))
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
    RECT frame{0, 0, 1000, 600};
    ::AdjustWindowRectEx(&frame,
                         static_cast<DWORD>(::GetWindowLongPtrW(window.Dialog(), GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window.Dialog(), GWL_EXSTYLE)));
    ::SetWindowPos(window.Dialog(), nullptr, 0, 0, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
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
                  std::to_string(rect.bottom - rect.top) + "\n";
    }
    Save(out, L"layout.txt", layout);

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

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 4) {
        std::fputs("usage: quill-window-driver OUTDIR [REPLACEMENT LOGBOOK]\n", stderr);
        return 2;
    }
    try {
        Drive(argv[1], argc == 4 ? argv[2] : L"", argc == 4 ? argv[3] : L"");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quill-window-driver: %s\n", error.what());
        return 1;
    }
    return 0;
}
