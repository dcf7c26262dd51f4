#pragma once

#include "core/logbooklists.h"
#include "core/logbooksummary.h"
#include "settings/logbooklocation.h"
#include "win32exportplatform.h"

#include "windowsheaders.h"

#include <commctrl.h>

#include <array>
#include <memory>

namespace quill {

// The main window: dialog template 102 with the four lists, which show the
// tables of m_lists. It reads the logbook once while it starts, lays the
// lists out on every resize, sorts the planes and airports lists on a header
// click, opens the export menu on a right-click and the About box from the
// system menu.
class CQuillmereDlg {
public:
    CQuillmereDlg(SettingsStore& settings, LocationEnvironment environment);
    CQuillmereDlg(const CQuillmereDlg&) = delete;
    CQuillmereDlg& operator=(const CQuillmereDlg&) = delete;

    // Runs the window modally; returns when it closes (OK, Cancel or close box).
    void DoModal(HINSTANCE instance);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL OnInitDialog();
    void OnSize();
    bool OnPaint();
    void OnSysCommand(WPARAM command, LPARAM lParam);
    bool OnNotify(const NMHDR& header);
    void OnHeaderItemClick(const NMHEADERW& click);

    void LoadLogbook();
    void ArrangeLists();
    HWND ListWindow(ListKind kind) const;
    // The list whose window this is, or nothing.
    std::optional<ListKind> ListOf(HWND list) const;

    SettingsStore& m_settings;
    LocationEnvironment m_environment;
    HINSTANCE m_instance = nullptr;
    HWND m_window = nullptr;
    HICON m_hWindowIcon = nullptr;
    LogbookLists m_lists;
    LogbookSummary m_summary;
    std::unique_ptr<Win32ExportPlatform> m_exportPlatform;
};

} // namespace quill
