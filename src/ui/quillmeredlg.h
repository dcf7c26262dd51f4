#pragma once

#include "core/logbooklists.h"
#include "core/logbooksummary.h"
#include "export/exportcommands.h"
#include "settings/logbooklocation.h"
#include "settings/settingsstore.h"

#include <QDialog>

#include <array>
#include <memory>

class QMenu;
class QTableView;

namespace quill {

class TextTableModel;

inline constexpr char kAboutItemText[] = "&About Quillmere...";

// The main window: the four lists of the logbook, filled once at start-up.
class CQuillmereDlg : public QDialog {
    Q_OBJECT
public:
    // Where LoadLogbook looks for the logbook and where it remembers it.
    struct LogbookSources {
        std::shared_ptr<SettingsStore> settings;
        LocationEnvironment environment;
        AskLogbookPathFn askLogbookPath; // empty: the open-file dialog over this window
    };

    // The user's own settings store and this machine's folders.
    explicit CQuillmereDlg(QWidget* parent = nullptr);
    explicit CQuillmereDlg(LogbookSources sources, QWidget* parent = nullptr);
    ~CQuillmereDlg() override;

    // The start-up, once, before the window first shows: the lists and their
    // columns, the logbook, the layout, the focus on the logbook list.
    void OnInitDialog();
    void setVisible(bool visible) override;

    // Finds and reads the logbook into the four lists, under the wait cursor.
    void LoadLogbook();
    // Places the four lists in the client area; nothing before they exist.
    void ArrangeLists();

    LogbookLists& Lists() { return m_lists; }
    const LogbookSummary& Summary() const { return m_summary; }
    SettingsStore& Settings() { return *m_sources.settings; }
    // The view and model of a list; null before OnInitDialog.
    QTableView* ListView(ListKind kind) const;
    TextTableModel* ListModel(ListKind kind) const;

    // A right-click in the rows of a list (never its header): the export menu
    // for that list, and the command chosen from it.
    virtual void ShowExportMenu(ListKind kind);
    // What the export commands ask a person through; the Qt menu, dialogs
    // and clipboard unless replaced.
    void SetExportPlatform(std::unique_ptr<ExportPlatform> platform);

    // The window menu: Restore, Minimize, Maximize, Close and, after a
    // separator, the About item. Built afresh for each use.
    QMenu* CreateWindowMenu(QWidget* parent);

signals:
    // The About command, from the window menu or F1.
    void aboutRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void CreateLists();
    void OnHeaderItemClick(ListKind kind, int column);
    void OnSysCommand(unsigned command);

    LogbookSources m_sources;
    bool m_initialised = false;
    LogbookLists m_lists;
    LogbookSummary m_summary;
    // Indexed by ListKind.
    std::array<QTableView*, 4> m_views{};
    std::array<TextTableModel*, 4> m_models{};
    std::unique_ptr<ExportPlatform> m_exportPlatform;
};

} // namespace quill
