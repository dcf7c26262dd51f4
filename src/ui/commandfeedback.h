#pragma once

#include "messagebox.h"
#include "waitcursor.h"

#include <optional>

class QWidget;

namespace quill {

// What every window command shows while it works and when it has something
// to tell: the wait cursor and the message box over the main window. Seam is
// the command's own platform (export, report, workbook), which adds its
// dialogs on top.
template <class Seam> class QtCommandFeedback : public Seam {
public:
    explicit QtCommandFeedback(QWidget* owner) : m_owner(owner) {}

    void ShowMessage(const UserMessage& message) override { ShowMessageBox(m_owner, message); }
    void BeginWaitCursor() override { m_wait.emplace(); }
    void EndWaitCursor() override { m_wait.reset(); }

protected:
    QWidget* Owner() const { return m_owner; }

private:
    QWidget* m_owner;
    std::optional<WaitCursor> m_wait;
};

} // namespace quill
