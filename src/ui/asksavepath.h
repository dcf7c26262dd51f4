#pragma once

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace quill {

// The save dialog of a command that writes one file of one type (the flight
// report, the workbook): `filter` the only file type, `suffix` added to a
// name typed without one, starting in the folder of proposedPath with its
// name, asking before it overwrites. The chosen path, in the system's
// separators, or nothing.
std::optional<std::string> AskSavePath(QWidget* owner, const std::string& proposedPath,
                                       const QString& suffix, const QString& filter);

} // namespace quill
