/*
 * Shows the workbook's save dialog over the owner window and gives back the chosen path as UTF-8,
 * or nothing when the dialog is cancelled.
 */
#include "workbookmenu.h"

#include "core/pathtext.h"
#include "shelldialogs.h"

namespace quill {

std::optional<std::string> Win32WorkbookPlatform::AskWorkbookFile(const std::string& proposedPath) {
    const auto chosen = quill::AskWorkbookFile(Owner(), PathFromUtf8(proposedPath));
    if (!chosen)
        return std::nullopt;
    return PathToUtf8(*chosen);
}

} // namespace quill
