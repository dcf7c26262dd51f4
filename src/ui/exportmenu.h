#pragma once

#include "export/exportcommands.h"
#include "waitcursor.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace quill {

// The export commands' menu, dialogs, clipboard and wait cursor, with Qt,
// owned by the main window. The wait cursor steps aside while a dialog waits
// for the user.
class QtExportPlatform : public ExportPlatform {
public:
    // The menu opens at `menuPosition()`, global coordinates, or at the mouse.
    QtExportPlatform(QWidget* owner, std::function<QPoint()> menuPosition = {})
        : m_owner(owner), m_menuPosition(std::move(menuPosition)) {}

    int TrackExportMenu(std::span<const WindowMenuEntry> windowCommands) override;
    std::optional<std::string> AskSaveFile(const std::string& proposedName,
                                           const std::string& initialDirectory) override;
    std::optional<std::string> BrowseForFolder(const std::string& startFolder) override;
    void CopyTextToClipboard(std::string_view text) override;
    void ShowMessage(const UserMessage& message) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    QWidget* m_owner;
    std::function<QPoint()> m_menuPosition;
    std::optional<WaitCursor> m_wait;
};

} // namespace quill
