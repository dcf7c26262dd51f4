#include "exportmenu.h"

#include "widetext.h"

namespace quill {

HMENU CreateExportMenu(std::span<const WindowMenuEntry> windowCommands) {
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (const ExportMenuEntry& entry : kExportMenuEntries) {
        if (entry.id == 0)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(entry.id),
                          Utf8ToWide(entry.text).c_str());
    }
    if (!windowCommands.empty())
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const WindowMenuEntry& command : windowCommands)
        ::AppendMenuW(menu, MF_STRING | (command.enabled ? 0 : MF_GRAYED),
                      static_cast<UINT_PTR>(command.id), Utf8ToWide(command.text).c_str());
    return menu;
}

} // namespace quill
