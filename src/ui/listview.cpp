#include "listview.h"

#include "fontunits.h"
#include "texttablemodel.h"
#include "window/windowlayout.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace quill {

namespace {

// Hides the selection of a list that does not have the focus, so the one
// highlighted list is the one the keyboard acts on.
class FocusedSelectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shown(option);
        if (shown.widget && !shown.widget->hasFocus())
            shown.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, shown, index);
    }
};

} // namespace

ReportListView::ReportListView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new FocusedSelectionDelegate(this));
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (!stretching_ && section != horizontalHeader()->count() - 1)
            ApplyLastColumnStretch();
    });
}

void ReportListView::SetNotice(const QString& notice) {
    if (notice_ == notice)
        return;
    notice_ = notice;
    viewport()->update();
}

void ReportListView::StretchLastColumn(int ownWidth) {
    lastColumnOwnWidth_ = ownWidth;
    ApplyLastColumnStretch();
}

void ReportListView::ApplyLastColumnStretch() {
    QHeaderView* header = horizontalHeader();
    const int last = header->count() - 1;
    if (lastColumnOwnWidth_ < 0 || last < 0)
        return;
    int others = 0;
    for (int i = 0; i < last; ++i)
        others += header->sectionSize(i);
    const int width = StretchedLastColumnWidth(lastColumnOwnWidth_, others, viewport()->width());
    if (width == header->sectionSize(last))
        return;
    stretching_ = true;
    header->resizeSection(last, width);
    stretching_ = false;
}

QPoint ReportListView::KeyboardMenuPosition() const {
    const QModelIndex current = currentIndex();
    QRect row = current.isValid() ? visualRect(current) : QRect();
    if (!row.isValid() || !viewport()->rect().intersects(row))
        return viewport()->mapToGlobal(QPoint(0, 0));
    row.setLeft(0);
    return viewport()->mapToGlobal(
        QPoint(row.left() + 8, std::min(row.bottom(), viewport()->height())));
}

void ReportListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (notice_.isEmpty() || !model() || model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().height();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, notice_);
}

void ReportListView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : KeyboardMenuPosition());
}

void ReportListView::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        event->accept();
        emit menuRequested(KeyboardMenuPosition());
        return;
    }
    QTableView::keyPressEvent(event);
}

void ReportListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void ReportListView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void ReportListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    ApplyLastColumnStretch();
}

bool ReportListView::ShowsWholeText(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return needed <= visualRect(index).width();
}

bool ReportListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (!index.isValid() || ShowsWholeText(index)) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

ReportListView* MakeListView(QWidget* parent, bool sortableHeader) {
    auto* view = new ReportListView(parent);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setSortingEnabled(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(view->font()).height() + 4);
    rows->setMinimumSectionSize(1);

    QHeaderView* columns = view->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setSectionsMovable(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionsClickable(sortableHeader);
    // The list's menu opens on its rows, not on its header.
    columns->setContextMenuPolicy(Qt::PreventContextMenu);
    return view;
}

void ShowTableInView(QTableView& view, TextTableModel& model) {
    view.setModel(&model);
    QHeaderView* columns = view.horizontalHeader();
    const TextTable& table = model.Table();
    const DialogBaseUnits base = DialogBaseUnitsOf(view.font());
    for (std::size_t i = 0; i < table.ColumnCount(); ++i)
        columns->resizeSection(static_cast<int>(i),
                               ColumnWidthForFont(table.Column(i).width, base));
}

} // namespace quill
