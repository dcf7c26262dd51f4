#pragma once

#include "exportmenu.h"
#include "reportmenu.h"
#include "settings/logbooklocation.h"
#include "window/keptrows.h"
#include "window/logbookreload.h"
#include "window/shownlogbook.h"
#include "workbookmenu.h"

#include "settings/win32/windowsheaders.h"

#include <commctrl.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

namespace quill {

// The main window: dialog template 102 with the four lists, which show the
// tables of m_lists. It reads the logbook once while it starts, lays the
// lists out on every resize, sorts the planes and airports lists on a header
// click, opens the export menu on a right-click or its menu key, and from the
// system menu and the end of every list's menu opens another logbook (also
// Ctrl+O), writes the flight report (also Ctrl+P) and shows the About box.
// F5 reads the logbook again. Over an empty logbook list the list draws the
// notice of why it is empty.
class CQuillmereDlg : private ShownLogbook::View {
public:
    // `given`: a logbook named on the command line, opened at start-up
    // instead of looked for.
    CQuillmereDlg(SettingsStore& settings, LocationEnvironment environment,
                  std::optional<std::filesystem::path> given = std::nullopt);
    CQuillmereDlg(const CQuillmereDlg&) = delete;
    CQuillmereDlg& operator=(const CQuillmereDlg&) = delete;

    // Runs the window modally; returns when it closes (OK, Cancel or close box).
    void DoModal(HINSTANCE instance);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // In a handler's catch: what it threw, said in a box over the window.
    void SayStopped();

    BOOL OnInitDialog();
    void OnSize(WPARAM type);
    bool OnPaint();
    void OnSysCommand(WPARAM command, LPARAM lParam);
    bool OnNotify(const NMHDR& header);
    void OnHeaderItemClick(const NMHEADERW& click);

    void OnCommand(UINT command);
    void LoadLogbook();
    void OpenLogbook();
    // WM_DROPFILES: the first file dropped on the window or its lists opens.
    void OnDropFiles(HDROP drop);
    // F5: the logbook read again as it is now.
    void ReloadLogbook();
    void ListsReplacing(ShownLogbook::Replacement replacement) override;
    void ListsReplaced(ShownLogbook::Replacement replacement) override;
    void WatchLogbook(const std::filesystem::path& path) override;
    void OnFlightReport();
    void OnExportWorkbook();
    void ShowAllLists();
    void ShowNotice();
    void OnLogbookChanged();
    void OnReloadTimer();
    // A right-click on a list, or its menu key: the export menu at `at`, or
    // over the notice the system menu.
    void OnListMenu(ListKind kind, POINT at);
    // WM_CONTEXTMENU: true when it opened a menu from the keyboard.
    bool OnContextMenu(HWND source, LPARAM at);
    // The system menu at `at`, as a right-click on the notice opens it.
    void ShowWindowMenu(POINT at);
    void ArrangeLists();
    HWND ListWindow(ListKind kind) const;
    // The list whose window this is, or nothing.
    std::optional<ListKind> ListOf(HWND list) const;

    SettingsStore& m_settings;
    LocationEnvironment m_environment;
    std::optional<std::filesystem::path> m_given;
    HINSTANCE m_instance = nullptr;
    HWND m_window = nullptr;
    HICON m_hWindowIcon = nullptr;
    ShownLogbook m_logbook{*this};
    std::wstring m_notice;                  // drawn by the logbook list while it has no row
    HANDLE m_change = INVALID_HANDLE_VALUE; // the logbook folder's change notification
    ReloadSchedule m_reload;
    // What a reload keeps of the lists it replaces, indexed by ListKind.
    std::array<KeptRows, 4> m_keptRows;
    int m_keptTop = 0;      // the logbook list's first row shown
    int m_keptLastTop = 0;  // and the largest it could be
    int m_busy = 0;         // menus and dialogs open: no reload meanwhile
    POINT m_menuPosition{}; // where the export menu opens, in screen coordinates
    std::unique_ptr<ExportPlatform> m_exportPlatform;
    std::unique_ptr<Win32ReportPlatform> m_reportPlatform;
    std::unique_ptr<Win32WorkbookPlatform> m_workbookPlatform;
};

} // namespace quill
