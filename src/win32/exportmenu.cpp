#include "exportmenu.h"

#include "export/exportcommands.h"
#include "widetext.h"

namespace quill {

HMENU CreateExportMenu() {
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
    return menu;
}

} // namespace quill
