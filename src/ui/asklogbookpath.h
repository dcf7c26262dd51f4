#pragma once

#include <filesystem>
#include <optional>

class QWidget;

namespace quill {

// The open-file dialog for the logbook: "*.bin" files first, then X-Plane's
// "*.txt", then all files, in `startFolder`, over `parent`. The chosen file, or nothing when
// cancelled.
std::optional<std::filesystem::path> AskLogbookPath(QWidget* parent,
                                                    const std::filesystem::path& startFolder);

} // namespace quill
