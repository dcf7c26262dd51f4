#pragma once

#include "core/logbooklists.h"
#include "export/exportcommands.h"
#include "report/reportcommand.h"
#include "settings/logbooklocation.h"
#include "settings/settingsstore.h"
#include "window/keptrows.h"
#include "window/logbooknotice.h"
#include "window/shownlogbook.h"
#include "window/windowcommands.h"
#include "workbook/workbookcommand.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QTableView;

namespace quill {

class LogbookWatcher;
class TableListView;
class TextTableModel;

// The main window: the four lists of the logbook, filled at start-up, when
// the user opens another logbook, and again whenever the file changes.
class CQuillmereDlg : public QDialog, private ShownLogbook::View {
    Q_OBJECT
public:
    // Where LoadLogbook looks for the logbook and where it remembers it.
    struct LogbookSources {
        std::shared_ptr<SettingsStore> settings;
        LocationEnvironment environment;
        AskLogbookPathFn askLogbookPath; // empty: the open-file dialog over this window
        // Named on the command line: opened at start-up instead of looked for.
        std::optional<std::filesystem::path> given = std::nullopt;
    };
    // The user's own settings store and this machine's folders.
    static LogbookSources UserSources();

    explicit CQuillmereDlg(QWidget* parent = nullptr);
    explicit CQuillmereDlg(LogbookSources sources, QWidget* parent = nullptr);
    ~CQuillmereDlg() override;

    // The start-up, once, before the window first shows: the lists and their
    // columns, the logbook, the layout, the focus on the logbook list.
    void OnInitDialog();
    void setVisible(bool visible) override;

    // Finds and reads the logbook into the four lists, under the wait cursor.
    void LoadLogbook();
    // "Open Logbook": the open-file dialog, then the chosen file read into the
    // four lists and remembered. Nothing changes when it is cancelled.
    void OpenLogbook();
    // A file named outside the open-file dialog (dropped on the window):
    // read in place of what is shown, remembered once it was read.
    void OpenLogbookFile(const std::filesystem::path& path);
    // F5: reads the shown logbook again as it is now, keeping the planes and
    // airports sort, each list's selected rows and the logbook list's scroll
    // position.
    void ReloadLogbook();
    // Whether a menu, a dialog or an export is open: a reload waits for it.
    bool Busy() const;
    const LogbookShown& Shown() const { return m_logbook.Shown(); }
    // Places the four lists in the client area; nothing before they exist.
    void ArrangeLists();

    LogbookLists& Lists() { return m_logbook.Lists(); }
    SettingsStore& Settings() { return *m_sources.settings; }
    // The view of a list; null before OnInitDialog.
    QTableView* ListView(ListKind kind) const;

    // A right-click in the rows of a list (never its header), the Menu key or
    // Shift+F10: the export menu for that list with the window's commands at
    // its end, at the menu position, and the command chosen from it, run once
    // the menu has closed.
    virtual void ShowExportMenu(ListKind kind);
    // Where the next export menu opens, in global coordinates.
    QPoint MenuPosition() const { return m_menuPosition; }
    // What the export commands ask a person through; the Qt menu, dialogs
    // and clipboard unless replaced.
    void SetExportPlatform(std::unique_ptr<ExportPlatform> platform);

    // The Flight Report command: a report of the logbook shown, read again,
    // in a file the save dialog asks for, then opened in the browser. Nothing
    // without a logbook read.
    void OnFlightReport();
    // What the report command asks a person through and how it opens the
    // report; the Qt dialog and the default browser unless replaced.
    void SetReportPlatform(std::unique_ptr<ReportPlatform> platform);

    // The Export Workbook command: the logbook shown, read again, as a
    // workbook in a file the save dialog asks for, the planes and airports as
    // last sorted; a warning box when it was not written. Nothing without a
    // logbook read.
    void OnExportWorkbook();
    // What the workbook command asks a person through; the Qt dialog and
    // message box unless replaced.
    void SetWorkbookPlatform(std::unique_ptr<WorkbookPlatform> platform);

    // The window menu: Open Logbook, Flight Report and Export Workbook, then Restore, Minimize,
    // Maximize, Close and, after a separator, the About item. Built afresh for
    // each use.
    QMenu* CreateWindowMenu(QWidget* parent);

signals:
    // The About command, from the window menu or F1.
    void aboutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A file dropped anywhere on the window, its lists included, opens.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateLists();
    void PlaceFirstTime(const QMargins& frame);
    // The automatic reload, once a change of the file has been quiet.
    void OnReloadDue();
    void ListsReplacing(ShownLogbook::Replacement replacement) override;
    void ListsReplaced(ShownLogbook::Replacement replacement) override;
    void WatchLogbook(const std::filesystem::path& path) override;
    void ShowNotice();
    void OnListMenu(ListKind kind, QPoint globalPosition);
    void OnHeaderItemClick(ListKind kind, int column);
    // A command of the window's own (windowcommands.h), from a menu or a key.
    void OnSysCommand(int command);
    // Every command's work goes through here: what it throws is said in a
    // box, and the window goes on (see RunWindowCommand).
    void RunCommand(const std::function<void()>& work);

    // Marks the window busy for as long as it lives.
    class BusyScope {
    public:
        explicit BusyScope(CQuillmereDlg& window) : m_window(window) { ++m_window.m_busy; }
        ~BusyScope() { --m_window.m_busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CQuillmereDlg& m_window;
    };

    LogbookSources m_sources;
    bool m_initialised = false;
    ShownLogbook m_logbook{*this};
    // Indexed by ListKind.
    std::array<TableListView*, 4> m_views{};
    std::array<TextTableModel*, 4> m_models{};
    std::unique_ptr<ExportPlatform> m_exportPlatform;
    LogbookWatcher* m_watcher = nullptr;
    // What a reload keeps of the lists it replaces, indexed by ListKind.
    std::array<KeptRows, 4> m_keptRows;
    struct Scroll {
        int top = 0;
        int lastTop = 0;
        int left = 0;
    } m_keptScroll;
    int m_busy = 0;
    bool m_placed = false;
    QPoint m_menuPosition;
    std::unique_ptr<ReportPlatform> m_reportPlatform;
    std::unique_ptr<WorkbookPlatform> m_workbookPlatform;
};

} // namespace quill
