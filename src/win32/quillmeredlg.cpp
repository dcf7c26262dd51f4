#include "quillmeredlg.h"

#include "aboutdlg.h"
#include "celltooltip.h"
#include "core/rowsort.h"
#include "lastcolumnstretch.h"
#include "listviews.h"
#include "messagebox.h"
#include "resource.h"
#include "settings/win32/widetext.h"
#include "shelldialogs.h"
#include "systemmenu.h"
#include "waitcursor.h"
#include "window/givenlogbook.h"
#include "window/headerclicks.h"
#include "window/logbookreload.h"
#include "window/windowcommands.h"
#include "window/windowlayout.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace quill {

namespace {

struct ListControl {
    ListKind kind;
    int id;
};

// The lists in the order their columns are set up.
constexpr std::array<ListControl, 4> kListControls{{
    {ListKind::Logbook, IDC_LOGBOOK_LIST},
    {ListKind::Statistics, IDC_STATS_LIST},
    {ListKind::Planes, IDC_PLANES_LIST},
    {ListKind::Airports, IDC_AIRPORTS_LIST},
}};

// The dialog units of the window's font, as the template was laid out in.
DialogBaseUnits BaseUnitsOf(HWND dialog) {
    RECT units{0, 0, 4, 8};
    ::MapDialogRect(dialog, &units);
    return {units.right, units.bottom};
}

// The first size of the template in the window's font, kept within the work
// area of its screen, and the window centred there, as a modal dialog starts.
void PlaceOnWorkArea(HWND window, DialogBaseUnits base) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    const Size client = FirstWindowSize(base);
    RECT frame{0, 0, client.width, client.height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)));
    const FrameMargins margins{-frame.left, -frame.top, frame.right - client.width,
                               frame.bottom - client.height};
    const WindowPlacement placement = FirstWindowPlacement(
        client, margins, Rect{work.left, work.top, work.right - work.left, work.bottom - work.top});
    ::SetWindowPos(window, nullptr, placement.frame.left, placement.frame.top,
                   placement.frame.width, placement.frame.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A menu or dialog of the window is open while one lives.
class BusyScope {
public:
    explicit BusyScope(int& busy) : m_busy(busy) { ++m_busy; }
    ~BusyScope() { --m_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_busy;
};

constexpr UINT_PTR kReloadTimer = 1;

// The lists' menus return the window's commands by these numbers.
static_assert(IDM_ABOUTBOX == kAboutCommand && IDM_FLIGHTREPORT == kFlightReportCommand &&
              IDM_OPENLOGBOOK == kOpenLogbookCommand &&
              IDM_EXPORTWORKBOOK == kExportWorkbookCommand);

} // namespace

CQuillmereDlg::CQuillmereDlg(SettingsStore& settings, LocationEnvironment environment,
                             std::optional<std::filesystem::path> given)
    : m_settings(settings), m_environment(std::move(environment)), m_given(std::move(given)) {}

void CQuillmereDlg::DoModal(HINSTANCE instance) {
    m_instance = instance;
    m_hWindowIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    // A loop of its own rather than DialogBox: the window's accelerators
    // (Ctrl+O, F5) are translated before the dialog's keyboard handling.
    HACCEL accelerators = ::LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    if (!::CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_QUILLMERE_DIALOG), nullptr, DialogProc,
                              reinterpret_cast<LPARAM>(this)))
        return;
    // It also waits on the logbook folder's change notification.
    MSG message{};
    for (;;) {
        const bool watching = m_change != INVALID_HANDLE_VALUE;
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(watching ? 1 : 0, &m_change, INFINITE,
                                                         QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (watching && woke == WAIT_OBJECT_0) {
            try {
                OnLogbookChanged();
            } catch (...) {
                SayStopped();
            }
            continue;
        }
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                WatchLogbook({});
                return;
            }
            if (m_window && accelerators &&
                ::TranslateAcceleratorW(m_window, accelerators, &message))
                continue;
            if (m_window && ::IsDialogMessageW(m_window, &message))
                continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

void CQuillmereDlg::WatchLogbook(const std::filesystem::path& path) {
    if (m_change != INVALID_HANDLE_VALUE)
        ::FindCloseChangeNotification(m_change);
    m_change = INVALID_HANDLE_VALUE;
    if (path.empty())
        return;
    // The simulator may write the file in place or replace it by a rename.
    m_change = ::FindFirstChangeNotificationW(
        WatchedFolder(path).c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
}

void CQuillmereDlg::OnLogbookChanged() {
    if (!::FindNextChangeNotification(m_change)) {
        WatchLogbook({});
        return;
    }
    if (!m_window || !m_logbook.ChangedSinceRead())
        return; // another file of the folder
    m_reload.Changed();
    ::SetTimer(m_window, kReloadTimer, ReloadSchedule::kQuietMilliseconds, nullptr);
}

void CQuillmereDlg::OnReloadTimer() {
    ::KillTimer(m_window, kReloadTimer);
    switch (m_reload.TimerFired(m_busy > 0)) {
    case ReloadSchedule::Step::Reload:
        if (const auto again = [this] {
                WaitCursor wait;
                return m_logbook.ReadAgainWhenSettled(std::chrono::steady_clock::now());
            }()) {
            // Not whole yet: looked at again, changed or not.
            m_reload.Changed();
            ::SetTimer(m_window, kReloadTimer, static_cast<UINT>(again->count()), nullptr);
        }
        break;
    case ReloadSchedule::Step::WaitWhileBusy:
        ::SetTimer(m_window, kReloadTimer, ReloadSchedule::kBusyRetryMilliseconds, nullptr);
        break;
    case ReloadSchedule::Step::Nothing:
        break;
    }
}

// Every handler of the window runs from here, its commands among them: what
// one throws stops it and is said in a box (as RunWindowCommand does for the
// Linux window), and no exception travels through the system's code that
// called this.
INT_PTR CALLBACK CQuillmereDlg::DialogProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<CQuillmereDlg*>(lParam)->m_window = window;
    }
    auto* dialog = reinterpret_cast<CQuillmereDlg*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!dialog)
        return FALSE;
    try {
        return dialog->HandleMessage(message, wParam, lParam);
    } catch (...) {
        dialog->SayStopped();
        return TRUE;
    }
}

void CQuillmereDlg::SayStopped() {
    const UserMessage stopped = CommandStopped(CurrentExceptionReason());
    BusyScope busy(m_busy);
    ShowMessageBox(m_window, stopped);
}

INT_PTR CQuillmereDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_SIZE:
        OnSize(wParam);
        return FALSE;
    case WM_PAINT:
        return OnPaint();
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(m_hWindowIcon);
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case IDM_ABOUTBOX:
        case IDM_OPENLOGBOOK:
        case IDM_FLIGHTREPORT:
        case IDM_EXPORTWORKBOOK:
            break;
        default:
            return FALSE; // moving, sizing, closing: the system's
        }
        {
            BusyScope busy(m_busy);
            OnSysCommand(wParam, lParam);
        }
        ::SetWindowLongPtrW(m_window, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_HELP:
        // F1, as in the Linux window: the program has no help but its About box.
        {
            BusyScope busy(m_busy);
            CAboutDlg::DoModal(m_instance, m_window);
        }
        return TRUE;
    case WM_NOTIFY:
        if (!OnNotify(*reinterpret_cast<const NMHDR*>(lParam)))
            return FALSE;
        ::SetWindowLongPtrW(m_window, DWLP_MSGRESULT, 0);
        return TRUE;
    case WM_COMMAND:
        // Enter and Esc, the close box and Close of the system menu.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            ::DestroyWindow(m_window);
            return TRUE;
        }
        if (LOWORD(wParam) == IDM_OPENLOGBOOK || LOWORD(wParam) == IDM_FLIGHTREPORT ||
            LOWORD(wParam) == IDM_RELOAD) {
            BusyScope busy(m_busy);
            OnCommand(LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_CONTEXTMENU:
        return OnContextMenu(reinterpret_cast<HWND>(wParam), lParam);
    case WM_TIMER:
        if (wParam != kReloadTimer)
            return FALSE;
        OnReloadTimer();
        return TRUE;
    case WM_DESTROY:
        m_window = nullptr;
        ::PostQuitMessage(0);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CQuillmereDlg::OnInitDialog() {
    AppendSystemMenuItems(m_window, m_instance);
    ::DragAcceptFiles(m_window, TRUE);
    ::SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hWindowIcon));
    ::SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hWindowIcon));
    const DialogBaseUnits base = BaseUnitsOf(m_window);
    for (const ListControl& list : kListControls) {
        SetUpListColumns(ListWindow(list.kind), list.kind, base);
        ShowCutCellsInTooltip(ListWindow(list.kind), list.kind);
    }
    StretchLastColumn(ListWindow(ListKind::Logbook));
    DrawNoticeWhenEmpty(ListWindow(ListKind::Logbook), &m_notice);
    // The lists get their rows at their own size: a list view grown from a
    // size that needed both scroll bars may keep both (so does Wine's).
    PlaceOnWorkArea(m_window, base);
    ArrangeLists();
    LoadLogbook(); // and arranged again, with the statistics rows measured
    return TRUE;   // the focus goes to the first list of the tab order, the logbook
}

void CQuillmereDlg::LoadLogbook() {
    WaitCursor wait;
    if (m_given) {
        OpenGivenLogbook(m_logbook, m_settings, *m_given);
        return;
    }
    const auto path =
        LocateLogbook(m_settings, m_environment, [this](const std::filesystem::path& start) {
            return AskLogbookPath(m_window, start);
        });
    if (path)
        m_logbook.Open(*path);
    else
        ShowAllLists();
}

void CQuillmereDlg::OpenLogbook() {
    const auto path = ChooseLogbook(
        m_settings, m_environment,
        [this](const std::filesystem::path& start) { return AskLogbookPath(m_window, start); },
        m_logbook.Shown().path);
    if (!path)
        return;
    WaitCursor wait;
    m_logbook.Open(*path);
}

void CQuillmereDlg::OnDropFiles(HDROP drop) {
    const std::optional<std::filesystem::path> path = FirstDroppedFile(drop);
    ::DragFinish(drop);
    // A menu or dialog of the window is open: it is not the window's turn.
    if (!path || m_busy > 0)
        return;
    BusyScope busy(m_busy);
    WaitCursor wait;
    OpenGivenLogbook(m_logbook, m_settings, *path);
}

void CQuillmereDlg::ReloadLogbook() {
    WaitCursor wait;
    m_logbook.ReadAgain();
}

void CQuillmereDlg::ListsReplacing(ShownLogbook::Replacement replacement) {
    HWND logbook = ListWindow(ListKind::Logbook);
    if (replacement == ShownLogbook::Replacement::Again) {
        const int perPage = static_cast<int>(::SendMessageW(logbook, LVM_GETCOUNTPERPAGE, 0, 0));
        m_keptTop = static_cast<int>(::SendMessageW(logbook, LVM_GETTOPINDEX, 0, 0));
        m_keptLastTop =
            std::max(0, static_cast<int>(m_logbook.Lists().logbook.RowCount()) - perPage);
        for (const ListControl& list : kListControls)
            m_keptRows[static_cast<std::size_t>(list.kind)] = KeptRows(
                list.kind, m_logbook.Lists().List(list.kind), SelectedRows(ListWindow(list.kind)));
    }
    // The read that follows dispatches no message: no view asks for a row
    // before ListsReplaced tells it the new count.
}

void CQuillmereDlg::ListsReplaced(ShownLogbook::Replacement replacement) {
    const bool again = replacement == ShownLogbook::Replacement::Again;
    const DialogBaseUnits base = BaseUnitsOf(m_window);
    // Each new column width and row count would otherwise lay out the list
    // and its scroll bars again (under Wine a column costs milliseconds):
    // laid out once each, when drawing is back on.
    for (const ListControl& list : kListControls)
        ::SendMessageW(ListWindow(list.kind), WM_SETREDRAW, FALSE, 0);
    for (const ListControl& list : kListControls) {
        KeptRows& kept = m_keptRows[static_cast<std::size_t>(list.kind)];
        const TextTable& table = m_logbook.Lists().List(list.kind);
        // Numbers show whole: a new logbook starts again from the lists' own
        // widths, the same one read again keeps what the columns have.
        FitNumberColumns(ListWindow(list.kind), table, list.kind, base, !again);
        ShowTableRows(ListWindow(list.kind), table);
        SelectRows(ListWindow(list.kind), again ? kept.RowsIn(table) : std::vector<std::size_t>{});
        kept = {};
    }
    for (const ListControl& list : kListControls)
        ::SendMessageW(ListWindow(list.kind), WM_SETREDRAW, TRUE, 0);
    ShowNotice();
    ArrangeLists(); // the statistics list's rows can be measured now
    if (!again)
        return;
    HWND logbook = ListWindow(ListKind::Logbook);
    const std::size_t rows = m_logbook.Lists().logbook.RowCount();
    const int perPage = static_cast<int>(::SendMessageW(logbook, LVM_GETCOUNTPERPAGE, 0, 0));
    const int lastTopAfter = std::max(0, static_cast<int>(rows) - perPage);
    if (TopRowAfterReload(m_keptTop, m_keptLastTop, lastTopAfter) == lastTopAfter &&
        lastTopAfter > m_keptTop)
        ::SendMessageW(logbook, LVM_ENSUREVISIBLE, static_cast<WPARAM>(rows - 1), FALSE);
}

void CQuillmereDlg::OnFlightReport() {
    if (!m_logbook.Shown().read)
        return;
    if (!m_reportPlatform)
        m_reportPlatform = std::make_unique<Win32ReportPlatform>(m_window);
    MakeFlightReport(m_logbook.Shown().path, m_settings, *m_reportPlatform);
}

void CQuillmereDlg::OnExportWorkbook() {
    if (!m_logbook.Shown().read)
        return;
    if (!m_workbookPlatform)
        m_workbookPlatform = std::make_unique<Win32WorkbookPlatform>(m_window);
    ExportWorkbook(m_logbook.Shown().path, LastListOrders(ProgramSortState()), m_settings,
                   *m_workbookPlatform);
}

void CQuillmereDlg::ShowAllLists() {
    for (const ListControl& list : kListControls)
        ShowTableRows(ListWindow(list.kind), m_logbook.Lists().List(list.kind));
    ShowNotice();
    ArrangeLists(); // the statistics list's rows can be measured now
}

void CQuillmereDlg::ShowNotice() {
    m_notice = Utf8ToWide(EmptyLogbookNotice(m_logbook.Shown()));
    ::InvalidateRect(ListWindow(ListKind::Logbook), nullptr, TRUE);
    // A report and a workbook need a logbook that was read.
    for (const UINT command : {IDM_FLIGHTREPORT, IDM_EXPORTWORKBOOK})
        ::EnableMenuItem(::GetSystemMenu(m_window, FALSE), command,
                         MF_BYCOMMAND | (m_logbook.Shown().read ? MF_ENABLED : MF_GRAYED));
}

void CQuillmereDlg::ShowWindowMenu(POINT at) {
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(::GetSystemMenu(m_window, FALSE),
                                                           TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x,
                                                           at.y, 0, m_window, nullptr));
    if (chosen)
        ::PostMessageW(m_window, WM_SYSCOMMAND, chosen, 0);
}

void CQuillmereDlg::ArrangeLists() {
    if (!::IsWindow(ListWindow(ListKind::Logbook)))
        return; // a WM_SIZE while the dialog is being created
    RECT client{};
    ::GetClientRect(m_window, &client);
    // The statistics list shows its rows whole, measured in its own font.
    const int statisticsHeight =
        ListHeightForRows(ListWindow(ListKind::Statistics), kStatisticsRowsShown).value_or(0);
    const ListRects rects =
        ListGeometry(Size{client.right, client.bottom}, BaseUnitsOf(m_window), statisticsHeight);
    const std::pair<ListKind, Rect> places[] = {{ListKind::Logbook, rects.logbook},
                                                {ListKind::Statistics, rects.statistics},
                                                {ListKind::Planes, rects.planes},
                                                {ListKind::Airports, rects.airports}};
    // One move for the four, so no list is drawn where another was a moment
    // before; without the batch (out of memory) they move one by one.
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(std::size(places)));
    for (const auto& [kind, rect] : places) {
        if (batch)
            batch = ::DeferWindowPos(batch, ListWindow(kind), nullptr, rect.left, rect.top,
                                     rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
        else
            ::MoveWindow(ListWindow(kind), rect.left, rect.top, rect.width, rect.height, TRUE);
    }
    if (batch)
        ::EndDeferWindowPos(batch);
    // Each list repaints the whole of its new place, header and frame too:
    // grown by a maximise or the frame (under Wine at least), a list kept the
    // dialog's grey background or another list's pixels there until F5.
    for (const auto& [kind, rect] : places)
        ::RedrawWindow(ListWindow(kind), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CQuillmereDlg::OnSize(WPARAM type) {
    // A minimised window has no client area to lay out: the lists keep their
    // places, and with them their rows in view and their selection.
    if (type != SIZE_MINIMIZED)
        ArrangeLists();
}

bool CQuillmereDlg::OnPaint() {
    if (!::IsIconic(m_window))
        return false;
    PAINTSTRUCT paint{};
    HDC context = ::BeginPaint(m_window, &paint);
    ::SendMessageW(m_window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
    RECT client{};
    ::GetClientRect(m_window, &client);
    const int x = (client.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(context, x, y, m_hWindowIcon);
    ::EndPaint(m_window, &paint);
    return true;
}

void CQuillmereDlg::OnSysCommand(WPARAM command, LPARAM) {
    switch (command & 0xFFF0) {
    case IDM_ABOUTBOX:
        CAboutDlg::DoModal(m_instance, m_window);
        break;
    case IDM_OPENLOGBOOK:
        OpenLogbook();
        break;
    case IDM_FLIGHTREPORT:
        OnFlightReport();
        break;
    case IDM_EXPORTWORKBOOK:
        OnExportWorkbook();
        break;
    default:
        break;
    }
}

void CQuillmereDlg::OnCommand(UINT command) {
    if (command == IDM_RELOAD)
        ReloadLogbook();
    else
        OnSysCommand(command, 0);
}

bool CQuillmereDlg::OnNotify(const NMHDR& header) {
    switch (header.code) {
    case LVN_GETDISPINFOW:
        if (const auto kind = ListOf(header.hwndFrom)) {
            auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
            FillDisplayInfo(m_logbook.Lists().List(*kind), info);
            return true;
        }
        return false;
    case HDN_ITEMCLICKW:
        OnHeaderItemClick(reinterpret_cast<const NMHEADERW&>(header));
        return true;
    case NM_RCLICK:
        if (const auto kind = ListOf(header.hwndFrom)) {
            POINT at{};
            ::GetCursorPos(&at);
            OnListMenu(*kind, at);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CQuillmereDlg::OnListMenu(ListKind kind, POINT at) {
    BusyScope busy(m_busy);
    // The notice over an empty logbook list offers its right-click to open one.
    if (kind == ListKind::Logbook && m_logbook.Lists().logbook.RowCount() == 0 &&
        !m_notice.empty()) {
        ShowWindowMenu(at);
        return;
    }
    m_menuPosition = at;
    if (!m_exportPlatform)
        m_exportPlatform = MakeWin32ExportPlatform(m_window, [this] { return m_menuPosition; });
    const int command = ShowExportMenu(m_logbook.Lists(), kind, m_settings, *m_exportPlatform,
                                       ListMenuCommands(m_logbook.Shown().read));
    // The menu is gone: Open Logbook may now replace the lists it was for.
    OnSysCommand(static_cast<WPARAM>(command), 0);
}

bool CQuillmereDlg::OnContextMenu(HWND source, LPARAM at) {
    // From the keyboard (the Menu key, Shift+F10) the position is -1, -1:
    // the menu opens on the focused row of the focused list.
    if (GET_X_LPARAM(at) != -1 || GET_Y_LPARAM(at) != -1)
        return false; // the mouse's, which NM_RCLICK already answered
    HWND list = ::GetFocus();
    std::optional<ListKind> kind = ListOf(list);
    if (!kind) {
        list = source;
        kind = ListOf(list);
    }
    if (!kind)
        return false;
    OnListMenu(*kind, KeyboardMenuPoint(list));
    return true;
}

void CQuillmereDlg::OnHeaderItemClick(const NMHEADERW& click) {
    const HWND list = ::GetParent(click.hdr.hwndFrom);
    const auto kind = ListOf(list);
    if (!kind)
        return;
    const auto sort = HeaderClick(ProgramSortState(), *kind, click.iItem);
    if (!sort)
        return;
    TextTable& table = m_logbook.Lists().List(*kind);
    KeepSelectionAfterReorder(list, SortListRows(table, *kind, sort->column, sort->ascending));
    ShowTableRows(list, table);
}

HWND CQuillmereDlg::ListWindow(ListKind kind) const {
    for (const ListControl& list : kListControls)
        if (list.kind == kind)
            return ::GetDlgItem(m_window, list.id);
    return nullptr;
}

std::optional<ListKind> CQuillmereDlg::ListOf(HWND list) const {
    if (!list || ::GetParent(list) != m_window)
        return std::nullopt;
    const int id = ::GetDlgCtrlID(list);
    for (const ListControl& control : kListControls)
        if (control.id == id)
            return control.kind;
    return std::nullopt;
}

} // namespace quill
