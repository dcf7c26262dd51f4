#pragma once

#include "commandfeedback.h"
#include "export/exportcommands.h"

#include <QPoint>
#include <QString>

#include <functional>

namespace quill {

// The export commands' menu, dialogs, clipboard and wait cursor, with Qt,
// owned by the main window. The wait cursor steps aside while a dialog waits
// for the user.
class QtExportPlatform : public QtCommandFeedback<ExportPlatform> {
public:
    // The menu opens at `menuPosition()`, global coordinates, or at the mouse.
    QtExportPlatform(QWidget* owner, std::function<QPoint()> menuPosition = {})
        : QtCommandFeedback(owner), m_menuPosition(std::move(menuPosition)) {}

    int TrackExportMenu(std::span<const WindowMenuEntry> windowCommands) override;
    std::optional<std::string> AskSaveFile(const std::string& proposedName,
                                           const std::string& initialDirectory) override;
    std::optional<std::string> BrowseForFolder(const std::string& startFolder) override;
    void CopyTextToClipboard(std::string_view text, TextEncoding encoding) override;

private:
    std::function<QPoint()> m_menuPosition;
};

} // namespace quill
