#pragma once

#include "export/usermessage.h"

#include "settings/win32/windowsheaders.h"

namespace quill {

// The MessageBoxW style of a message: its icon and one OK button, modal to
// its owner.
UINT MessageBoxStyle(const UserMessage& message);

// Shows the box, titled "Quillmere", over owner; returns once it is closed.
void ShowMessageBox(HWND owner, const UserMessage& message);

} // namespace quill
