/*
 * Implements the export commands' platform on Win32: the right-click menu, the save and folder
 * dialogs, and the clipboard. TrackExportMenu builds the menu with CreateExportMenu, shows it at
 * the caller's point or at the mouse, and returns the chosen id. The dialogs convert between UTF-8
 * strings and wide paths. PutTextOnClipboard places the same text in an 8-bit form and a Unicode
 * form, each in its own movable global block.
 */
#include "exportmenu.h"

#include "commandfeedback.h"
#include "core/pathtext.h"
#include "core/utf8text.h"
#include "listviews.h"
#include "settings/win32/widetext.h"
#include "shelldialogs.h"

#include <cstring>
#include <optional>

namespace quill {

namespace {

// A movable global block holding `bytes` bytes, or null.
HGLOBAL GlobalCopy(const void* data, std::size_t bytes) {
    // Clipboard data must be movable memory. The block stays unlocked except while it is being
    // filled.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (!block)
        return nullptr;
    void* target = ::GlobalLock(block);
    // When the lock fails the block is freed, so the caller gets null and owns nothing.
    if (!target) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, data, bytes);
    ::GlobalUnlock(block);
    return block;
}

// The last export file of a list names a file; the dialog opens in its folder.
std::filesystem::path FolderOf(const std::string& remembered) {
    if (remembered.empty())
        return {};
    const std::filesystem::path path = PathFromUtf8(remembered);
    std::error_code error;
    // A path that is not a folder, or that cannot be checked, gives its parent; for example
    // C:\logs\export.csv opens C:\logs. Passing the error code keeps the check from throwing.
    return std::filesystem::is_directory(path, error) ? path : path.parent_path();
}

// Used only through the export commands' seam.
class Win32ExportPlatform final : public Win32CommandFeedback<ExportPlatform> {
public:
    Win32ExportPlatform(HWND owner, std::function<POINT()> menuPosition)
        : Win32CommandFeedback(owner), m_menuPosition(std::move(menuPosition)) {}

    int TrackExportMenu(std::span<const WindowMenuEntry> windowCommands) override {
        HMENU menu = CreateExportMenu(windowCommands);
        // A menu that cannot be created counts as a dismissed menu.
        if (!menu)
            return kMenuDismissed;
        POINT at{};
        if (m_menuPosition)
            at = m_menuPosition();
        else
            ::GetCursorPos(&at);
        // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; it
        // returns 0 when the menu is dismissed.
        const int chosen = static_cast<int>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                             at.x, at.y, 0, Owner(), nullptr));
        ::DestroyMenu(menu);
        return chosen;
    }

    std::optional<std::string> AskSaveFile(const std::string& proposedName,
                                           const std::string& initialDirectory) override {
        const auto chosen =
            quill::AskSaveFile(Owner(), Utf8ToWide(proposedName), FolderOf(initialDirectory));
        if (!chosen)
            return std::nullopt;
        return PathToUtf8(*chosen);
    }

    std::optional<std::string> BrowseForFolder(const std::string& startFolder) override {
        const auto chosen = quill::BrowseForFolder(Owner(), Utf8ToWide(kExportFolderTitle),
                                                   PathFromUtf8(startFolder));
        if (!chosen)
            return std::nullopt;
        return PathToUtf8(*chosen);
    }

    void CopyTextToClipboard(std::string_view text, TextEncoding encoding) override {
        PutTextOnClipboard(Owner(), text, encoding);
    }

private:
    std::function<POINT()> m_menuPosition;
};

} // namespace

std::unique_ptr<ExportPlatform> MakeWin32ExportPlatform(HWND owner,
                                                        std::function<POINT()> menuPosition) {
    return std::make_unique<Win32ExportPlatform>(owner, std::move(menuPosition));
}

bool PutTextOnClipboard(HWND owner, std::string_view text, TextEncoding encoding) {
    std::string bytes;
    AppendAsWindows1252(bytes, text, encoding);
    const std::wstring wide = CellTextToWide(text, encoding);
    // Both sizes count the terminating null, which both clipboard text formats expect.
    HGLOBAL ansi = GlobalCopy(bytes.c_str(), bytes.size() + 1);
    HGLOBAL unicode = GlobalCopy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    // A failure before the clipboard opens frees whatever was allocated and leaves the clipboard
    // untouched.
    if (!ansi || !unicode || !::OpenClipboard(owner)) {
        if (ansi)
            ::GlobalFree(ansi);
        if (unicode)
            ::GlobalFree(unicode);
        return false;
    }
    ::EmptyClipboard();
    // The clipboard owns a block once it took it.
    if (!::SetClipboardData(CF_TEXT, ansi))
        ::GlobalFree(ansi);
    if (!::SetClipboardData(CF_UNICODETEXT, unicode))
        ::GlobalFree(unicode);
    ::CloseClipboard();
    return true;
}

HMENU CreateExportMenu(std::span<const WindowMenuEntry> windowCommands) {
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    // An entry with id 0 stands for a separator.
    for (const ExportMenuEntry& entry : kExportMenuEntries) {
        if (entry.id == 0)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(entry.id),
                          Utf8ToWide(entry.text).c_str());
    }
    // The separator appears only when window commands follow it.
    if (!windowCommands.empty())
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Disabled window commands appear greyed and cannot be chosen.
    for (const WindowMenuEntry& command : windowCommands)
        ::AppendMenuW(menu, MF_STRING | (command.enabled ? 0 : MF_GRAYED),
                      static_cast<UINT_PTR>(command.id), Utf8ToWide(command.text).c_str());
    return menu;
}

} // namespace quill
