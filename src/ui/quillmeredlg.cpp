#include "quillmeredlg.h"

#include "asklogbookpath.h"
#include "core/flightrows.h"
#include "core/rowsort.h"
#include "exportmenu.h"
#include "fontunits.h"
#include "listview.h"
#include "settings/qt/qtsettingsstore.h"
#include "systemmenu.h"
#include "texttablemodel.h"
#include "waitcursor.h"
#include "window/headerclicks.h"
#include "window/windowlayout.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTableView>

namespace quill {

namespace {

std::size_t Slot(ListKind kind) {
    return static_cast<std::size_t>(kind);
}

CQuillmereDlg::LogbookSources UserSources() {
    return {std::make_shared<QtSettingsStore>(), LocationEnvironment::FromSystem(), {}};
}

} // namespace

CQuillmereDlg::CQuillmereDlg(QWidget* parent) : CQuillmereDlg(UserSources(), parent) {}

CQuillmereDlg::CQuillmereDlg(LogbookSources sources, QWidget* parent)
    : QDialog(parent), m_sources(std::move(sources)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Quillmere 1.00D \u00A9 2026 Kelvane"));

    // A large desktop font can make the window larger than the screen: it is
    // kept within it.
    const DialogBaseUnits base = DialogBaseUnitsOf(font());
    const QScreen* screen = this->screen();
    resize(ToQSize(screen ? FirstWindowSize(base, FromQSize(screen->availableGeometry().size()))
                          : DialogUnitsToPixels(kWindowTemplateUnits, base)));
}

CQuillmereDlg::~CQuillmereDlg() {
    // The views and their models read the lists, which go before QDialog's
    // destructor hides and deletes its children: the views go first.
    for (QTableView*& view : m_views) {
        delete view;
        view = nullptr;
    }
    m_models = {};
}

void CQuillmereDlg::setVisible(bool visible) {
    // Show and the modal run both come here first, while the window is still
    // hidden: an open-file dialog of the start-up comes before the window.
    if (visible)
        OnInitDialog();
    QDialog::setVisible(visible);
}

void CQuillmereDlg::OnInitDialog() {
    if (m_initialised)
        return;
    m_initialised = true;
    CreateLists();

    AppendToSystemMenu(*this, QString::fromLatin1(kAboutItemText), kAboutCommand);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnSysCommand(kAboutCommand); });

    LoadLogbook();
    ArrangeLists();
    m_views[Slot(ListKind::Logbook)]->setFocus(Qt::OtherFocusReason);
}

void CQuillmereDlg::CreateLists() {
    // Created in tab order.
    for (const ListKind kind : kListTabOrder) {
        QTableView* view = MakeListView(this, IsSortableList(kind));
        auto* model = new TextTableModel(m_lists.List(kind), view);
        ShowTableInView(*view, *model);
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, kind](int column) { OnHeaderItemClick(kind, column); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, kind] { ShowExportMenu(kind); });
        m_views[Slot(kind)] = view;
        m_models[Slot(kind)] = model;
    }
}

QTableView* CQuillmereDlg::ListView(ListKind kind) const {
    return m_views[Slot(kind)];
}

TextTableModel* CQuillmereDlg::ListModel(ListKind kind) const {
    return m_models[Slot(kind)];
}

void CQuillmereDlg::LoadLogbook() {
    WaitCursor wait;
    AskLogbookPathFn ask = m_sources.askLogbookPath;
    if (!ask)
        ask = [this](const std::filesystem::path& start) { return AskLogbookPath(this, start); };
    const auto path = LocateLogbook(*m_sources.settings, m_sources.environment,
                                    [&ask](const std::filesystem::path& start) {
                                        WaitCursorPause pause;
                                        return ask(start);
                                    });
    if (!path)
        return;
    for (TextTableModel* model : m_models)
        if (model)
            model->BeginRefill();
    LoadLogbookFile(*path, m_lists, m_summary);
    for (TextTableModel* model : m_models)
        if (model)
            model->EndRefill();
}

void CQuillmereDlg::ArrangeLists() {
    if (!m_views[Slot(ListKind::Logbook)])
        return;
    const ListRects rects = ListGeometry(FromQSize(rect().size()));
    m_views[Slot(ListKind::Logbook)]->setGeometry(ToQRect(rects.logbook));
    m_views[Slot(ListKind::Statistics)]->setGeometry(ToQRect(rects.statistics));
    m_views[Slot(ListKind::Planes)]->setGeometry(ToQRect(rects.planes));
    m_views[Slot(ListKind::Airports)]->setGeometry(ToQRect(rects.airports));
}

void CQuillmereDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ArrangeLists();
}

void CQuillmereDlg::OnHeaderItemClick(ListKind kind, int column) {
    TextTableModel* model = m_models[Slot(kind)];
    if (!model)
        return;
    const std::optional<HeaderSort> sort = HeaderClick(ProgramSortState(), kind, column);
    if (!sort)
        return;
    // Selected rows stay selected: the model moves them along the new order.
    model->BeginReorder();
    model->EndReorder(SortListRows(model->Table(), kind, sort->column, sort->ascending));
}

void CQuillmereDlg::ShowExportMenu(ListKind kind) {
    if (!m_exportPlatform)
        m_exportPlatform = std::make_unique<QtExportPlatform>(this);
    quill::ShowExportMenu(m_lists, kind, Settings(), *m_exportPlatform);
}

void CQuillmereDlg::SetExportPlatform(std::unique_ptr<ExportPlatform> platform) {
    m_exportPlatform = std::move(platform);
}

void CQuillmereDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is the OK command: no list takes it, and the window has no button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QMenu* CQuillmereDlg::CreateWindowMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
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

bool CQuillmereDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (IsSystemMenuCommand(eventType, message, kAboutCommand)) {
        OnSysCommand(kAboutCommand);
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}

void CQuillmereDlg::OnSysCommand(unsigned command) {
    if ((command & 0xFFF0) == kAboutCommand)
        emit aboutRequested();
}

} // namespace quill
