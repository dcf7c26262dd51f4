/*
 * Gives the report command a Qt save dialog for an .html file and opens the written report with
 * the desktop's handler for its local file URL; a refusal becomes a failed Result naming the path.
 */
#include "reportmenu.h"

#include "asksavepath.h"
#include "core/pathtext.h"

#include <QDesktopServices>
#include <QUrl>

namespace quill {

std::optional<std::string> QtReportPlatform::AskReportFile(const std::string& proposedPath) {
    return AskSavePath(Owner(), proposedPath, QStringLiteral("html"),
                       QStringLiteral("HTML file (*.html)"));
}

Result QtReportPlatform::OpenReport(const std::string& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        return {};
    // The desktop says no more than that.
    return Failed(PathFromUtf8(path), "No program for web pages could be started");
}

} // namespace quill
