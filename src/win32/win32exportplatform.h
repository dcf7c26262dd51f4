#pragma once

#include "export/exportcommands.h"

#include "windowsheaders.h"

#include <functional>

namespace quill {

// The export commands' menu, dialogs, clipboard and wait cursor, with the
// Win32 API, owned by the main window.
class Win32ExportPlatform : public ExportPlatform {
public:
    // The menu opens at `menuPosition()`, screen coordinates, or at the mouse.
    explicit Win32ExportPlatform(HWND owner, std::function<POINT()> menuPosition = {})
        : owner_(owner), menuPosition_(std::move(menuPosition)) {}

    int TrackExportMenu() override;
    std::optional<std::string> AskSaveFile(const std::string& proposedName,
                                           const std::string& initialDirectory) override;
    std::optional<std::string> BrowseForFolder(const std::string& startFolder) override;
    void CopyTextToClipboard(std::string_view text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    HWND owner_;
    std::function<POINT()> menuPosition_;
    HCURSOR previousCursor_ = nullptr;
};

// The clipboard's two forms of the 8-bit text: CF_TEXT with its bytes, as
// programs of the simulator's time read it, and CF_UNICODETEXT decoded from
// Windows-1252, so Unicode programs paste the same characters. An empty text
// empties the clipboard and leaves an empty text on it.
bool PutTextOnClipboard(HWND owner, std::string_view text);

} // namespace quill
