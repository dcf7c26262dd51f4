#pragma once

#include "export/exportcommands.h"

#include "settings/win32/windowsheaders.h"

#include <functional>
#include <memory>
#include <span>

namespace quill {

// The right-click menu of the lists: the seven entries of the export
// commands, in their order, then, after a separator, the window's commands,
// each id the value TrackPopupMenu returns.
HMENU CreateExportMenu(std::span<const WindowMenuEntry> windowCommands);

// The export commands' menu, dialogs, clipboard and wait cursor, with the
// Win32 API, for the main window `owner`. The menu opens at
// `menuPosition()`, screen coordinates, or at the mouse without one.
std::unique_ptr<ExportPlatform> MakeWin32ExportPlatform(HWND owner,
                                                        std::function<POINT()> menuPosition = {});

// The clipboard's two forms of the 8-bit text: CF_TEXT with its bytes, as
// programs of the simulator's time read it, and CF_UNICODETEXT decoded from
// Windows-1252, so Unicode programs paste the same characters. An empty text
// empties the clipboard and leaves an empty text on it.
bool PutTextOnClipboard(HWND owner, std::string_view text,
                        TextEncoding encoding = TextEncoding::Windows1252);

} // namespace quill
