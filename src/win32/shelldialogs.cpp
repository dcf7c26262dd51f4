#include "shelldialogs.h"

#include "export/savefiletypes.h"
#include "settings/win32/widetext.h"

#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace quill {

namespace {

// Room for a long path: the dialogs write their result into this buffer.
constexpr DWORD kPathRoom = 32768;

using FileDialogFn = BOOL(WINAPI*)(LPOPENFILENAMEW);

// The common dialogs' library is loaded when a file dialog first opens, not
// with the program: under Wine loading it (and the printing support it
// brings in) takes some 35 ms of every start, before the window is made.
FileDialogFn FileDialog(bool save) {
    static const HMODULE library =
        ::LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library)
        return nullptr;
    const FARPROC function =
        ::GetProcAddress(library, save ? "GetSaveFileNameW" : "GetOpenFileNameW");
    return reinterpret_cast<FileDialogFn>(reinterpret_cast<void (*)()>(function));
}

std::optional<std::filesystem::path> RunFileDialog(OPENFILENAMEW& dialog, bool save,
                                                   std::vector<wchar_t>& path) {
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    const FileDialogFn run = FileDialog(save);
    const BOOL confirmed = run && run(&dialog);
    if (!confirmed || path[0] == L'\0')
        return std::nullopt;
    return std::filesystem::path(path.data());
}

// The save dialog over `owner`: `filter` holds the types as pairs of
// zero-ended texts (the dialog's text, the names it lists), the first chosen;
// a name typed bare gets the chosen type's extension, or `extension`. It
// proposes `proposed` (a name, or a full path whose folder it opens in),
// opens in `folder` when given, and asks before overwriting.
std::optional<std::filesystem::path> AskSavePath(HWND owner, const std::wstring& filter,
                                                 const std::wstring& extension,
                                                 const std::wstring& proposed,
                                                 const std::filesystem::path& folder) {
    std::vector<wchar_t> path(kPathRoom, L'\0');
    proposed.copy(path.data(), std::min<std::size_t>(proposed.size(), path.size() - 1));
    const std::wstring types = filter + L'\0'; // the list ends in an empty text
    const std::wstring start = folder.wstring();
    OPENFILENAMEW dialog{};
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = types.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.lpstrDefExt = extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    return RunFileDialog(dialog, true, path);
}

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM startFolder) {
    if (message == BFFM_INITIALIZED)
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, startFolder);
    return 0;
}

} // namespace

std::optional<std::filesystem::path> AskLogbookPath(HWND owner,
                                                    const std::filesystem::path& startFolder) {
    std::vector<wchar_t> path(kPathRoom, L'\0');
    const std::wstring folder = startFolder.wstring();
    OPENFILENAMEW dialog{};
    dialog.hwndOwner = owner;
    dialog.lpstrFilter =
        L"FSX Logbook (*.bin)\0*.bin\0X-Plane logbooks (*.txt)\0*.txt\0All files (*)\0*\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = L"bin";
    dialog.Flags = OFN_EXPLORER;
    return RunFileDialog(dialog, false, path);
}

std::optional<std::filesystem::path> AskSaveFile(HWND owner, const std::wstring& proposedName,
                                                 const std::filesystem::path& initialFolder) {
    std::wstring filter;
    for (const SaveFileType& type : kSaveFileTypes)
        filter += Utf8ToWide(type.filter) + L'\0' + Utf8ToWide(type.pattern) + L'\0';
    return AskSavePath(owner, filter, Utf8ToWide(kSaveFileTypes[0].extension), proposedName,
                       initialFolder);
}

std::optional<std::filesystem::path> AskReportFile(HWND owner,
                                                   const std::filesystem::path& proposedPath) {
    // A full path opens the dialog in its folder with its name proposed.
    using namespace std::string_literals;
    return AskSavePath(owner, L"HTML file (*.html)\0*.html\0"s, L"html", proposedPath.wstring(),
                       {});
}

std::optional<std::filesystem::path> AskWorkbookFile(HWND owner,
                                                     const std::filesystem::path& proposedPath) {
    using namespace std::string_literals;
    return AskSavePath(owner, L"Excel Workbook (*.xlsx)\0*.xlsx\0"s, L"xlsx",
                       proposedPath.wstring(), {});
}

std::optional<std::filesystem::path> BrowseForFolder(HWND owner, const std::wstring& title,
                                                     const std::filesystem::path& startFolder) {
    // The new-style browser needs a single-threaded apartment.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring start = startFolder.wstring();
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    browse.lpfn = BrowseCallback;
    browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    std::optional<std::filesystem::path> chosen;
    if (PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&browse)) {
        std::vector<wchar_t> path(kPathRoom, L'\0');
        if (::SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()),
                                    GPFIDL_DEFAULT))
            chosen = std::filesystem::path(path.data());
        ::CoTaskMemFree(item);
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return chosen;
}

std::optional<std::filesystem::path> FirstDroppedFile(HDROP drop) {
    const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring name(length + 1, L'\0');
    if (::DragQueryFileW(drop, 0, name.data(), length + 1) != length)
        return std::nullopt;
    name.resize(length);
    return std::filesystem::path(name);
}

} // namespace quill
