#include "reportmenu.h"

#include "asksavepath.h"
#include "core/pathtext.h"
#include "messagebox.h"

#include <QDesktopServices>
#include <QUrl>

namespace quill {

std::optional<std::string> QtReportPlatform::AskReportFile(const std::string& proposedPath) {
    return AskSavePath(m_owner, proposedPath, QStringLiteral("html"),
                       QStringLiteral("HTML file (*.html)"));
}

Result QtReportPlatform::OpenReport(const std::string& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        return {};
    // The desktop says no more than that.
    return Failed(PathFromUtf8(path), "No program for web pages could be started");
}

void QtReportPlatform::ShowMessage(const UserMessage& message) {
    ShowMessageBox(m_owner, message);
}

void QtReportPlatform::BeginWaitCursor() {
    m_wait.emplace();
}

void QtReportPlatform::EndWaitCursor() {
    m_wait.reset();
}

} // namespace quill
