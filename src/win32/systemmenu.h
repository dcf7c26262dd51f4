#pragma once

#include "settings/win32/windowsheaders.h"

namespace quill {

// Appends the window's own commands to its system menu, after a separator:
// "&Open Logbook...\tCtrl+O" (string 103, command 0x30), "Flight &Report...\tCtrl+P"
// (string 104, command 0x20), "Export &Workbook..." (string 105, command 0x50)
// and "&About Quillmere..." (string 101, command 0x10). An item whose
// string is missing or empty is left out, and without any item no separator is added.
void AppendSystemMenuItems(HWND window, HINSTANCE resources);

} // namespace quill
