#pragma once

#include <QApplication>
#include <QCursor>

namespace quill {

// The wait cursor from construction to destruction, on every path out.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Lifts a wait cursor while a person is asked something (a file dialog under
// an hourglass looks hung), and puts it back afterwards.
class WaitCursorPause {
public:
    WaitCursorPause() : m_paused(QApplication::overrideCursor() != nullptr) {
        if (m_paused)
            QApplication::restoreOverrideCursor();
    }
    ~WaitCursorPause() {
        if (m_paused)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    WaitCursorPause(const WaitCursorPause&) = delete;
    WaitCursorPause& operator=(const WaitCursorPause&) = delete;

private:
    bool m_paused;
};

} // namespace quill
