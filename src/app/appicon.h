#pragma once

#include <QIcon>

namespace quill {

// The program's icon, 48 x 48 and 32 x 32: the window's and the About box's.
QIcon QuillmereIcon();

} // namespace quill
