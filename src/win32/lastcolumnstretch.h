#pragma once

#include "settings/win32/windowsheaders.h"

namespace quill {

// The list's last column reaches the list's right edge whenever the list is
// wider than its columns, and keeps its own width (the width it has now)
// when it is not. It stretches again when the list is resized, when another
// column is dragged, and when a scroll bar comes or goes.
void StretchLastColumn(HWND list);

} // namespace quill
