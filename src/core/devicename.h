#pragma once

#include <string_view>

namespace quill {

// Whether a path's last name is one that Windows gives to a device in every
// folder (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9), in any case, with
// any extension and any trailing dots or spaces: "nul.csv", "Con.", "lpt1.x".
// Writing there would write to the device, not to a file. The path is
// UTF-8, its names parted by '/' or '\'.
bool NamesWindowsDevice(std::string_view path);

} // namespace quill
