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
    WaitCursorPause() : paused_(QApplication::overrideCursor() != nullptr) {
        if (paused_)
            QApplication::restoreOverrideCursor();
    }
    ~WaitCursorPause() {
        if (paused_)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    WaitCursorPause(const WaitCursorPause&) = delete;
    WaitCursorPause& operator=(const WaitCursorPause&) = delete;

private:
    bool paused_;
};

} // namespace quill
