/*
 * Asks for the workbook's save path through the shared save dialog, offering only .xlsx files.
 */
#include "workbookmenu.h"

#include "asksavepath.h"

namespace quill {

std::optional<std::string> QtWorkbookPlatform::AskWorkbookFile(const std::string& proposedPath) {
    return AskSavePath(Owner(), proposedPath, QStringLiteral("xlsx"),
                       QStringLiteral("Excel Workbook (*.xlsx)"));
}

} // namespace quill
