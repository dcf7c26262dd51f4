#pragma once

#include "export/exportcommands.h"

#include "windowsheaders.h"

#include <span>

namespace quill {

// The right-click menu of the lists: the seven entries of the export
// commands, in their order, then, after a separator, the window's commands,
// each id the value TrackPopupMenu returns.
HMENU CreateExportMenu(std::span<const WindowMenuEntry> windowCommands);

} // namespace quill
