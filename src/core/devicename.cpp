/*
 * Tells whether a path's last name is a Windows device name, by reducing it to its base and
 * comparing case-insensitively.
 */
#include "devicename.h"

#include "asciicase.h"

#include <array>
#include <string>

namespace quill {

bool NamesWindowsDevice(std::string_view path) {
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    // A drive's own prefix, as in "C:nul".
    if (name.size() >= 2 && name[1] == ':')
        name.remove_prefix(2);
    // Everything from the first dot goes: "nul.tar.gz" and "Con." become "nul" and "Con".
    name = name.substr(0, name.find('.'));
    // Spaces before the dot go too: "nul .csv" becomes "nul".
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    const std::string base = AsciiLower(name);
    constexpr std::array<std::string_view, 4> kDevices{"con", "prn", "aux", "nul"};
    for (const std::string_view device : kDevices)
        if (base == device)
            return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace quill
