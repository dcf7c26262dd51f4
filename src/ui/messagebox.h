#pragma once

#include "export/usermessage.h"

#include <QMessageBox>

#include <memory>

class QWidget;

namespace quill {

// The box a message shows in, over owner: titled "Quillmere", its icon, one
// OK button. Made apart from showing it, so its make-up can be checked.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const UserMessage& message);

// Shows the box and returns once it is closed.
void ShowMessageBox(QWidget* owner, const UserMessage& message);

} // namespace quill
