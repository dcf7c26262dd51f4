#pragma once

#include "core/logbooklists.h"
#include "settings/qt/qtsettingsstore.h"
#include "testfiles.h"
#include "ui/quillmeredlg.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QRect>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <ostream>

class QTableView;
class QWidget;

// Readable failures.
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* out) {
    *out << "QSize(" << s.width() << " x " << s.height() << ")";
}
inline void PrintTo(const QString& s, std::ostream* out) {
    *out << '"' << s.toStdString() << '"';
}

namespace quill {
inline void PrintTo(ListKind kind, std::ostream* out) {
    *out << ExportName(kind);
}
} // namespace quill

namespace quill::testing {

// A documents folder, a settings file and an open-file dialog that answers from
// a script, all in a temporary folder, for windows that load from there; the
// header-click state as in a program just started.
class WindowSources {
    TempDir m_dir; // first: everything else lives in it

public:
    WindowSources();

    std::filesystem::path Documents() const { return m_dir / "Documents"; }
    // Where X-Plane lists its installations.
    std::filesystem::path XPlaneLists() const { return m_dir / ".x-plane"; }
    // Saves the logbook where the simulator keeps it in the documents folder.
    std::filesystem::path PutLogbook(const LogbookWriter& writer);
    CQuillmereDlg::LogbookSources Sources();

    std::shared_ptr<QtSettingsStore> settings;
    std::optional<std::filesystem::path> askAnswer; // what the open-file dialog returns
    std::vector<std::filesystem::path> askedFrom;   // where each open-file dialog started
    std::vector<bool> waitCursorWhileAsked;
};

// Shows the window and waits until the platform has it on screen.
void ShowAndWait(QWidget& window);
// Resizes the window's client area and waits until the resize has arrived.
void ResizeClient(QWidget& window, int width, int height);
// A left click in the middle of a header section.
void ClickHeaderSection(QTableView& view, int section);
// A cell of a view as the view shows it.
QString Shown(const QTableView& view, int row, int column);
// A cell of a table as it would be shown.
QString Decoded(const TextTable& table, std::size_t row, std::size_t column);
// Every row of a view, cells joined by "|".
std::vector<QString> ShownRows(const QTableView& view);
// Column 0 of every row of a view.
std::vector<QString> ShownColumn0(const QTableView& view);
// A file dialog's name box, a failure added when it has none. Tests answer
// a dialog by typing there, as a person does: selectFile leaves the box
// alone once it has the focus, which comes whenever the dialog's
// activation arrives, so under load the proposed name would stay.
QLineEdit* FileNameBox(QFileDialog& dialog);

} // namespace quill::testing
