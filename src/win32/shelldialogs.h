#pragma once

#include "settings/win32/windowsheaders.h"

#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <string>

namespace quill {

// The system's open dialog for the logbook: "FSX Logbook (*.bin)", then
// "X-Plane logbooks (*.txt)", then all files, default extension "bin", in `startFolder`, over
// `owner`.
std::optional<std::filesystem::path> AskLogbookPath(HWND owner,
                                                    const std::filesystem::path& startFolder);

// The save dialog of a per-list export: proposes `proposedName` with the
// extension "csv", asks before overwriting, opens in `initialFolder`.
std::optional<std::filesystem::path> AskSaveFile(HWND owner, const std::wstring& proposedName,
                                                 const std::filesystem::path& initialFolder);

// The save dialog of the flight report: "HTML file (*.html)", extension
// "html", asks before overwriting, proposes `proposedPath` (a name alone, or
// a full path whose folder it opens in).
std::optional<std::filesystem::path> AskReportFile(HWND owner,
                                                   const std::filesystem::path& proposedPath);

// The save dialog of the workbook: "Excel Workbook (*.xlsx)", extension
// "xlsx", asks before overwriting, proposes `proposedPath` as AskReportFile does.
std::optional<std::filesystem::path> AskWorkbookFile(HWND owner,
                                                     const std::filesystem::path& proposedPath);

// The shell's folder browser, modal to `owner` on the calling thread, whose
// own message loop keeps the window painting; titled `title`, without a
// new-folder button, `startFolder` selected. A folder of the file system, or
// nothing.
std::optional<std::filesystem::path> BrowseForFolder(HWND owner, const std::wstring& title,
                                                     const std::filesystem::path& startFolder);

// The first file of those dropped on a window (WM_DROPFILES), or nothing;
// the drop is the caller's to finish.
std::optional<std::filesystem::path> FirstDroppedFile(HDROP drop);

} // namespace quill
