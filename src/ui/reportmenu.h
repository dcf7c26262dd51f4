#pragma once

#include "report/reportcommand.h"
#include "waitcursor.h"

#include <optional>

class QWidget;

namespace quill {

// The report command's save dialog, browser and wait cursor, with Qt, owned
// by the main window.
class QtReportPlatform : public ReportPlatform {
public:
    explicit QtReportPlatform(QWidget* owner) : m_owner(owner) {}

    std::optional<std::string> AskReportFile(const std::string& proposedPath) override;
    Result OpenReport(const std::string& path) override;
    void ShowMessage(const UserMessage& message) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    QWidget* m_owner;
    std::optional<WaitCursor> m_wait;
};

} // namespace quill
