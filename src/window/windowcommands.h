#pragma once

#include "export/exportcommands.h"

#include <functional>
#include <optional>
#include <vector>

namespace quill {

// The window's own commands, numbered as the Windows window's system-menu
// commands are (the system keeps their low four bits for itself).
inline constexpr int kAboutCommand = 0x0010;
inline constexpr int kFlightReportCommand = 0x0020;
inline constexpr int kOpenLogbookCommand = 0x0030;
inline constexpr int kExportWorkbookCommand = 0x0050;

// Their menu texts, the keys that also run them after a tab.
inline constexpr char kAboutItemText[] = "&About Quillmere...";
inline constexpr char kOpenLogbookItemText[] = "&Open Logbook...\tCtrl+O";
inline constexpr char kFlightReportItemText[] = "Flight &Report...\tCtrl+P";
inline constexpr char kExportWorkbookItemText[] = "Export &Workbook...";

// The window's commands at the end of every list's right-click menu, in
// order. A command that needs a logbook read is greyed without one. This is
// the one list of them both windows show; a new window command that belongs
// there is added here and carried out by the window's command handler.
std::vector<WindowMenuEntry> ListMenuCommands(bool logbookRead);

// Runs a window command's work. What it throws (memory running out, above
// all: a large logbook's lists, report or workbook) stops that command, not
// the program: the message to show is returned, the window goes on. The
// work's files are as its failures leave them (unwinding removes their
// temporary files, an export of all lists puts the older files back).
std::optional<UserMessage> RunWindowCommand(const std::function<void()>& work);

} // namespace quill
