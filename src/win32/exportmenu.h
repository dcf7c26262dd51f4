#pragma once

#include "windowsheaders.h"

namespace quill {

// The right-click menu of the lists: the seven entries of the export
// commands, in their order, each id the value TrackPopupMenu returns.
HMENU CreateExportMenu();

} // namespace quill
