#pragma once

#include "export/exportcommands.h"

#include <QString>

class QWidget;

namespace quill {

// The entries of the right-click menu, top to bottom; id 0 is a separator.
struct ExportMenuEntry {
    int id;
    const char* text;
};
inline constexpr ExportMenuEntry kExportMenuEntries[] = {
    {kExportListComma, "Export list to CSV file..."},
    {kExportListSemicolon, "Export list to CSV file using ';'..."},
    {0, nullptr},
    {kExportAllComma, "Export All to CSV file..."},
    {kExportAllSemicolon, "Export All to CSV file using ';'..."},
    {0, nullptr},
    {kCopyToClipboard, "Copy to clipboard"},
};

inline constexpr char kExportFolderTitle[] = "Select export folder";

// The export commands' menu, dialogs, clipboard and wait cursor, with Qt,
// owned by the main window.
class QtExportPlatform : public ExportPlatform {
public:
    explicit QtExportPlatform(QWidget* owner) : owner_(owner) {}

    int TrackExportMenu() override;
    std::optional<std::string> AskSaveFile(const std::string& proposedName,
                                           const std::string& initialDirectory) override;
    std::optional<std::string> BrowseForFolder(const std::string& startFolder) override;
    void CopyTextToClipboard(std::string_view text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    QWidget* owner_;
};

} // namespace quill
