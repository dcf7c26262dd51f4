/*
 * Builds a message box for a UserMessage, with the Information icon or else Warning, and shows it
 * modally; the box can be built without being shown.
 */
#include "messagebox.h"

#include "waitcursor.h"

namespace quill {

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const UserMessage& message) {
    const QMessageBox::Icon icon =
        message.icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::Warning;
    auto box =
        std::make_unique<QMessageBox>(icon, QString::fromLatin1(kMessageTitle),
                                      QString::fromStdString(message.text), QMessageBox::Ok, owner);
    // A path may hold anything: never read as markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void ShowMessageBox(QWidget* owner, const UserMessage& message) {
    // Held across exec, so the pause lasts until the box closes.
    WaitCursorPause pause;
    MakeMessageBox(owner, message)->exec();
}

} // namespace quill
