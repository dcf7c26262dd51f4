/*
 * Runs the main window: the first show builds the four list views, shortcuts and a LogbookWatcher,
 * loads the logbook and lays the lists out. Commands go through RunCommand. BusyScope, open popups
 * and other modals make Busy true, which holds back the watcher's reload. The ShownLogbook::View
 * overrides bracket each refill and, on a reread, keep selections and scroll. The window is placed
 * with an assumed frame, then again on its first expose.
 */
#include "quillmeredlg.h"

#include "asklogbookpath.h"
#include "core/pathtext.h"
#include "core/rowsort.h"
#include "exportmenu.h"
#include "fontunits.h"
#include "listview.h"
#include "logbookwatcher.h"
#include "messagebox.h"
#include "quillversion.h"
#include "reportmenu.h"
#include "settings/qt/qtsettingsstore.h"
#include "texttablemodel.h"
#include "waitcursor.h"
#include "window/givenlogbook.h"
#include "window/headerclicks.h"
#include "window/logbookreload.h"
#include "window/windowlayout.h"
#include "workbookmenu.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QUrl>
#include <QWindow>

namespace quill {

namespace {

// ListKind's value is the index into each per-list array below: m_views, m_models and m_keptRows
// each hold four slots.
std::size_t Slot(ListKind kind) {
    return static_cast<std::size_t>(kind);
}

// The first local file among those dragged, or nothing.
std::optional<std::filesystem::path> DraggedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    // Remote URLs are skipped, so a drag of web links alone yields nothing and dragEnterEvent
    // refuses it.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return PathFromUtf8(url.toLocalFile().toStdString());
    return std::nullopt;
}

} // namespace

CQuillmereDlg::LogbookSources CQuillmereDlg::UserSources() {
    // No ask function: LoadLogbook and OpenLogbook fall back to the open-file dialog over this
    // window.
    return {std::make_shared<QtSettingsStore>(), LocationEnvironment::FromSystem(), {}};
}

CQuillmereDlg::CQuillmereDlg(QWidget* parent) : CQuillmereDlg(UserSources(), parent) {}

CQuillmereDlg::CQuillmereDlg(LogbookSources sources, QWidget* parent)
    : QDialog(parent), m_sources(std::move(sources)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(QUILL_CAPTION_NAME " \u00A9 2026 Kelvane"));
    setAcceptDrops(true);

    // Until the window manager has framed the window, a frame of common
    // size is assumed; the first show places it again by its real frame.
    PlaceFirstTime(QMargins(4, 28, 4, 4));
}

// The client size comes from the font's base units; with a screen, the frame is scaled by the
// pixel ratio and FirstWindowPlacement fits both in the available area.
void CQuillmereDlg::PlaceFirstTime(const QMargins& frame) {
    const QScreen* screen = this->screen();
    const Size client = FirstWindowSize(DialogBaseUnitsOf(font()));
    if (!screen) {
        resize(ToQSize(client));
        return;
    }
    const QRect available = screen->availableGeometry();
    const FrameMargins margins = MarginsAtScale(
        {frame.left(), frame.top(), frame.right(), frame.bottom()}, screen->devicePixelRatio());
    const WindowPlacement placement = FirstWindowPlacement(
        client, margins, {available.x(), available.y(), available.width(), available.height()});
    // A window's position is that of its frame, inside what was counted.
    move(placement.frame.left + margins.left - frame.left(),
         placement.frame.top + margins.top - frame.top());
    resize(ToQSize(placement.client));
}

// Installed on the window handle by setVisible; the first expose places the window again with its
// real frame margins, unless it is maximised or full screen.
bool CQuillmereDlg::eventFilter(QObject* watched, QEvent* event) {
    // The frame is known once the window is first on the screen.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_placed &&
        windowHandle()->isExposed()) {
        // Set first, so neither later exposes nor later shows place the window again.
        m_placed = true;
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            PlaceFirstTime(windowHandle()->frameMargins());
    }
    return QDialog::eventFilter(watched, event);
}

CQuillmereDlg::~CQuillmereDlg() {
    // The views and their models read the lists, which go before QDialog's
    // destructor hides and deletes its children: the views go first.
    for (TableListView*& view : m_views) {
        delete view;
        view = nullptr;
    }
    // The models were children of their views and went with them; clearing the pointers leaves no
    // dangling entries.
    m_models = {};
}

void CQuillmereDlg::setVisible(bool visible) {
    // Show and the modal run both come here first, while the window is still
    // hidden: an open-file dialog of the start-up comes before the window.
    if (visible) {
        // OnInitDialog returns at once after its first call, so every show may call it.
        OnInitDialog();
        if (!m_placed) {
            // create() makes the native window now, so windowHandle() is not null when the filter
            // is installed; the placement finishes on the first expose.
            create();
            windowHandle()->installEventFilter(this);
        }
    }
    QDialog::setVisible(visible);
}

// The lists must exist before LoadLogbook, ArrangeLists and setFocus use them; the watcher comes
// before the load because WatchLogbook drops calls while it is null.
void CQuillmereDlg::OnInitDialog() {
    if (m_initialised)
        return;
    m_initialised = true;
    CreateLists();

    // The shortcuts belong to this window, so they fire whichever list has the focus.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnSysCommand(kAboutCommand); });
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(open, &QShortcut::activated, this, &CQuillmereDlg::OpenLogbook);
    auto* report = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(report, &QShortcut::activated, this, [this] { OnSysCommand(kFlightReportCommand); });
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(reload, &QShortcut::activated, this, &CQuillmereDlg::ReloadLogbook);
    // Asks Busy before a reload, and the logbook whether the file differs from what was read; it
    // is deleted with this window, its parent.
    m_watcher = new LogbookWatcher([this] { return Busy(); },
                                   [this] { return m_logbook.ChangedSinceRead(); }, this);
    connect(m_watcher, &LogbookWatcher::reloadDue, this, &CQuillmereDlg::OnReloadDue);

    LoadLogbook();
    ArrangeLists();
    m_views[Slot(ListKind::Logbook)]->setFocus(Qt::OtherFocusReason);
}

void CQuillmereDlg::CreateLists() {
    // Created in tab order.
    for (const ListKind kind : kListTabOrder) {
        TableListView* view = MakeListView(this, IsSortableList(kind));
        // The view is the model's parent, so deleting a view deletes its model too.
        auto* model = new TextTableModel(m_logbook.Lists().List(kind), view);
        model->SetListKind(kind);
        ShowTableInView(*view, *model);
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, kind](int column) { OnHeaderItemClick(kind, column); });
        connect(view, &TableListView::menuRequested, this,
                [this, kind](QPoint at) { OnListMenu(kind, at); });
        m_views[Slot(kind)] = view;
        m_models[Slot(kind)] = model;
    }
    TableListView& logbook = *m_views[Slot(ListKind::Logbook)];
    const int lastColumn = logbook.horizontalHeader()->count() - 1;
    logbook.StretchLastColumn(logbook.horizontalHeader()->sectionSize(lastColumn));
}

QTableView* CQuillmereDlg::ListView(ListKind kind) const {
    return m_views[Slot(kind)];
}

void CQuillmereDlg::RunCommand(const std::function<void()>& work) {
    // A message comes back only when the work stopped; BusyScope keeps the watcher from refilling
    // the lists behind the box.
    if (const std::optional<UserMessage> stopped = RunWindowCommand(work)) {
        BusyScope busy(*this);
        ShowMessageBox(this, *stopped);
    }
}

// A command-line path is opened without searching; otherwise LocateLogbook works from the settings
// and environment and may ask. ShowNotice runs even when nothing was opened.
void CQuillmereDlg::LoadLogbook() {
    RunCommand([this] {
        WaitCursor wait;
        if (m_sources.given) {
            OpenGivenLogbook(m_logbook, *m_sources.settings, *m_sources.given);
            ShowNotice();
            return;
        }
        AskLogbookPathFn ask = m_sources.askLogbookPath;
        if (!ask)
            ask = [this](const std::filesystem::path& start) {
                return AskLogbookPath(this, start);
            };
        const auto path = LocateLogbook(*m_sources.settings, m_sources.environment,
                                        [&ask](const std::filesystem::path& start) {
                                            // Pauses the wait cursor set above for the length of
                                            // each question.
                                            WaitCursorPause pause;
                                            return ask(start);
                                        });
        if (path)
            m_logbook.Open(*path);
        ShowNotice();
    });
}

// Ignored before start-up, when the lists have no views; BusyScope holds the automatic reload back
// while the dialog is open.
void CQuillmereDlg::OpenLogbook() {
    if (!m_initialised)
        return;
    BusyScope busy(*this);
    RunCommand([this] {
        AskLogbookPathFn ask = m_sources.askLogbookPath;
        if (!ask)
            ask = [this](const std::filesystem::path& start) {
                return AskLogbookPath(this, start);
            };
        const auto path =
            ChooseLogbook(*m_sources.settings, m_sources.environment, ask, m_logbook.Shown().path);
        if (!path)
            return;
        WaitCursor wait;
        m_logbook.Open(*path);
    });
}

// Ignored before start-up; under BusyScope no automatic reload runs during the read.
void CQuillmereDlg::OpenLogbookFile(const std::filesystem::path& path) {
    if (!m_initialised)
        return;
    BusyScope busy(*this);
    RunCommand([&] {
        WaitCursor wait;
        OpenGivenLogbook(m_logbook, Settings(), path);
    });
}

void CQuillmereDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Refused while busy, so no file opens over a menu or dialog already up.
    if (DraggedFile(event->mimeData()) && !Busy())
        event->acceptProposedAction();
}

void CQuillmereDlg::dropEvent(QDropEvent* event) {
    const std::optional<std::filesystem::path> path = DraggedFile(event->mimeData());
    if (!path || Busy())
        return;
    event->acceptProposedAction();
    OpenLogbookFile(*path);
}

// Reads at once, with neither the watcher's quiet wait nor the busy check.
void CQuillmereDlg::ReloadLogbook() {
    if (!m_initialised)
        return;
    RunCommand([this] {
        WaitCursor wait;
        m_logbook.ReadAgain();
    });
}

// Given the current time, ReadAgainWhenSettled may return a wait when the file is not ready; the
// watcher then looks again after it. If the work throws, again stays empty and no retry follows.
void CQuillmereDlg::OnReloadDue() {
    std::optional<std::chrono::milliseconds> again;
    RunCommand([&] {
        WaitCursor wait;
        again = m_logbook.ReadAgainWhenSettled(std::chrono::steady_clock::now());
    });
    if (again)
        m_watcher->LookAgainIn(*again);
}

void CQuillmereDlg::WatchLogbook(const std::filesystem::path& path) {
    // Null before OnInitDialog makes the watcher; such a call is dropped.
    if (m_watcher)
        m_watcher->Watch(path);
}

// Only a reread of the same logbook, once the views exist, keeps the logbook list's scroll and
// each list's selected rows; every model begins its refill regardless.
void CQuillmereDlg::ListsReplacing(ShownLogbook::Replacement replacement) {
    if (replacement == ShownLogbook::Replacement::Again && m_initialised) {
        const QTableView& logbook = *m_views[Slot(ListKind::Logbook)];
        // lastTop keeps the old maximum beside the old top, for TopRowAfterReload to weigh against
        // the new maximum.
        m_keptScroll = {logbook.verticalScrollBar()->value(),
                        logbook.verticalScrollBar()->maximum(),
                        logbook.horizontalScrollBar()->value()};
        for (const ListKind kind : kListTabOrder) {
            std::vector<std::size_t> rows;
            for (const QModelIndex& index : m_views[Slot(kind)]->selectionModel()->selectedRows())
                rows.push_back(static_cast<std::size_t>(index.row()));
            // KeptRows is built from the old list, which the selected row numbers refer to, before
            // the refill replaces it.
            m_keptRows[Slot(kind)] = KeptRows(kind, m_logbook.Lists().List(kind), rows);
        }
    }
    for (TextTableModel* model : m_models)
        if (model)
            model->BeginRefill();
}

void CQuillmereDlg::ListsReplaced(ShownLogbook::Replacement replacement) {
    for (TextTableModel* model : m_models)
        if (model)
            model->EndRefill();
    // Numbers show whole: a new logbook starts again from the lists' own
    // widths, the same one read again keeps what the columns have.
    for (const ListKind kind : kListTabOrder)
        if (TableListView* view = m_views[Slot(kind)])
            view->FitNumberColumns(kind, replacement != ShownLogbook::Replacement::Again);
    ShowNotice();
    if (replacement != ShownLogbook::Replacement::Again || !m_initialised)
        return;
    // Kept rows are mapped into the new list by RowsIn and selected as whole rows, replacing any
    // selection, then cleared so a later replacement cannot reuse them.
    for (const ListKind kind : kListTabOrder) {
        QTableView& view = *m_views[Slot(kind)];
        QItemSelection selection;
        for (const std::size_t row : m_keptRows[Slot(kind)].RowsIn(m_logbook.Lists().List(kind))) {
            const QModelIndex index = view.model()->index(static_cast<int>(row), 0);
            selection.select(index, index);
        }
        view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        m_keptRows[Slot(kind)] = {};
    }
    // The scroll bars learn the new row count when the view lays itself out.
    QTableView& logbook = *m_views[Slot(ListKind::Logbook)];
    QScrollBar& rows = *logbook.verticalScrollBar();
    logbook.updateGeometry();
    // Flushing the posted LayoutRequest lays the view out here, so maximum() below already counts
    // the new rows.
    QCoreApplication::sendPostedEvents(&logbook, QEvent::LayoutRequest);
    rows.setValue(TopRowAfterReload(m_keptScroll.top, m_keptScroll.lastTop, rows.maximum()));
    logbook.horizontalScrollBar()->setValue(m_keptScroll.left);
}

void CQuillmereDlg::ShowNotice() {
    if (TableListView* logbook = m_views[Slot(ListKind::Logbook)])
        logbook->SetNotice(QString::fromStdString(EmptyLogbookNotice(m_logbook.Shown())));
}

// Busy under any BusyScope, an open popup, or an active modal window other than this one, so this
// window's own modal run does not count.
bool CQuillmereDlg::Busy() const {
    if (m_busy > 0 || QApplication::activePopupWidget())
        return true;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != this;
}

void CQuillmereDlg::ArrangeLists() {
    if (!m_views[Slot(ListKind::Logbook)])
        return;
    const QTableView& statistics = *m_views[Slot(ListKind::Statistics)];
    // The header, kStatisticsRowsShown default rows and the frame on both sides: a 24 header,
    // three rows of 20 and a frame of 1 give 24 + 60 + 2 = 86.
    const int statisticsHeight =
        statistics.horizontalHeader()->sizeHint().height() +
        kStatisticsRowsShown * statistics.verticalHeader()->defaultSectionSize() +
        2 * statistics.frameWidth();
    const ListRects rects =
        ListGeometry(FromQSize(rect().size()), DialogBaseUnitsOf(font()), statisticsHeight);
    m_views[Slot(ListKind::Logbook)]->setGeometry(ToQRect(rects.logbook));
    m_views[Slot(ListKind::Statistics)]->setGeometry(ToQRect(rects.statistics));
    m_views[Slot(ListKind::Planes)]->setGeometry(ToQRect(rects.planes));
    m_views[Slot(ListKind::Airports)]->setGeometry(ToQRect(rects.airports));
}

void CQuillmereDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimised window keeps its lists as they were, and so their rows in
    // view and their selection; the layout waits for the restore.
    if (!isMinimized())
        ArrangeLists();
}

void CQuillmereDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Coming back from minimised is a state change, so the layout skipped in resizeEvent is done
    // here.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        ArrangeLists();
}

void CQuillmereDlg::OnHeaderItemClick(ListKind kind, int column) {
    TextTableModel* model = m_models[Slot(kind)];
    if (!model)
        return;
    // HeaderClick turns the click into a sort from the program's sort state, or nothing when the
    // click does not sort.
    const std::optional<HeaderSort> sort = HeaderClick(ProgramSortState(), kind, column);
    if (!sort)
        return;
    // Selected rows stay selected: the model moves them along the new order.
    RunCommand([&] {
        model->BeginReorder();
        model->EndReorder(SortListRows(model->Table(), kind, sort->column, sort->ascending));
    });
}

void CQuillmereDlg::OnListMenu(ListKind kind, QPoint globalPosition) {
    // Stored first: the export platform's position callback reads it when the menu opens.
    m_menuPosition = globalPosition;
    // The notice over an empty logbook list offers its right-click to open one.
    TableListView& view = *m_views[Slot(kind)];
    if (kind == ListKind::Logbook && view.model()->rowCount() == 0 && !view.Notice().isEmpty()) {
        QMenu* menu = CreateWindowMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPosition);
        return;
    }
    ShowExportMenu(kind);
}

void CQuillmereDlg::ShowExportMenu(ListKind kind) {
    // The chosen command runs after BusyScope has ended, so the window is no longer marked busy by
    // this menu; command stays 0 if the work throws.
    int command = 0;
    {
        BusyScope busy(*this);
        RunCommand([&] {
            if (!m_exportPlatform)
                m_exportPlatform =
                    std::make_unique<QtExportPlatform>(this, [this] { return m_menuPosition; });
            command = quill::ShowExportMenu(m_logbook.Lists(), kind, Settings(), *m_exportPlatform,
                                            ListMenuCommands(m_logbook.Shown().read));
        });
    }
    OnSysCommand(command);
}

void CQuillmereDlg::SetExportPlatform(std::unique_ptr<ExportPlatform> platform) {
    m_exportPlatform = std::move(platform);
}

void CQuillmereDlg::OnFlightReport() {
    if (!m_logbook.Shown().read)
        return;
    // The lists stay as they are while the report is asked for and written.
    BusyScope busy(*this);
    RunCommand([this] {
        if (!m_reportPlatform)
            m_reportPlatform = std::make_unique<QtReportPlatform>(this);
        // Built from the shown path, not from the lists in view.
        MakeFlightReport(m_logbook.Shown().path, Settings(), *m_reportPlatform);
    });
}

void CQuillmereDlg::SetReportPlatform(std::unique_ptr<ReportPlatform> platform) {
    m_reportPlatform = std::move(platform);
}

void CQuillmereDlg::OnExportWorkbook() {
    if (!m_logbook.Shown().read)
        return;
    BusyScope busy(*this);
    RunCommand([this] {
        if (!m_workbookPlatform)
            m_workbookPlatform = std::make_unique<QtWorkbookPlatform>(this);
        // The orders come from the program's sort state, not from the rows as the views show them.
        ExportWorkbook(m_logbook.Shown().path, LastListOrders(ProgramSortState()), Settings(),
                       *m_workbookPlatform);
    });
}

void CQuillmereDlg::SetWorkbookPlatform(std::unique_ptr<WorkbookPlatform> platform) {
    m_workbookPlatform = std::move(platform);
}

void CQuillmereDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is the OK command: no list takes it, and the window has no button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, masked off so it counts like Return; Enter with Ctrl,
    // Shift or Alt and all other keys go to QDialog.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Report and export are greyed until a logbook is read; the menu has no deletion set, so each
// caller decides its lifetime.
QMenu* CQuillmereDlg::CreateWindowMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(QString::fromLatin1(kOpenLogbookItemText), this, &CQuillmereDlg::OpenLogbook);
    menu->addAction(QString::fromLatin1(kFlightReportItemText), this,
                    &CQuillmereDlg::OnFlightReport)
        ->setEnabled(m_logbook.Shown().read);
    menu->addAction(QString::fromLatin1(kExportWorkbookItemText), this,
                    &CQuillmereDlg::OnExportWorkbook)
        ->setEnabled(m_logbook.Shown().read);
    menu->addSeparator();
    const Qt::WindowStates state = windowState();
    const bool normal = !(state & (Qt::WindowMinimized | Qt::WindowMaximized));
    menu->addAction(tr("&Restore"), this, &QWidget::showNormal)->setEnabled(!normal);
    menu->addAction(tr("Mi&nimize"), this, &QWidget::showMinimized)
        ->setEnabled(!(state & Qt::WindowMinimized));
    menu->addAction(tr("Ma&ximize"), this, &QWidget::showMaximized)
        ->setEnabled(!(state & Qt::WindowMaximized));
    menu->addSeparator();
    menu->addAction(tr("&Close"), this, &QDialog::reject);
    menu->addSeparator();
    menu->addAction(QString::fromLatin1(kAboutItemText), this,
                    [this] { OnSysCommand(kAboutCommand); });
    return menu;
}

void CQuillmereDlg::contextMenuEvent(QContextMenuEvent* event) {
    // Only the window's own background gets here: the lists and their headers
    // keep their right-clicks.
    QMenu* menu = CreateWindowMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CQuillmereDlg::OnSysCommand(int command) {
    switch (command) {
    // About is announced under BusyScope, so a reload stays held while slots connected to
    // aboutRequested run.
    case kAboutCommand: {
        BusyScope busy(*this);
        RunCommand([this] { emit aboutRequested(); });
        break;
    }
    case kOpenLogbookCommand:
        OpenLogbook();
        break;
    case kFlightReportCommand:
        OnFlightReport();
        break;
    case kExportWorkbookCommand:
        OnExportWorkbook();
        break;
    default:
        break;
    }
}

} // namespace quill
