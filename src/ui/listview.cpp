/*
 * Provides the list view used for the window's lists and the helpers that build and fill it.
 * TableListView extends QTableView with a notice painted over an empty list, a last column
 * stretched to the viewport, number columns fitted to their cells, menus opened by mouse or
 * keyboard, selection colours shown only while it has the focus, tooltips only for cut or longer
 * text, and Home and End that move by row. MakeListView sets the fixed options; ShowTableInView
 * attaches a model and sizes the columns from the table for the font. FitNumberColumns and
 * StretchLastColumn then adjust those widths.
 */
#include "listview.h"

#include "fontunits.h"
#include "texttablemodel.h"
#include "window/columnwidths.h"
#include "window/menuanchor.h"
#include "window/windowlayout.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace quill {

namespace {

// The palette of a list without the focus: its selection drawn as plain rows,
// so the one highlighted list is the one the keyboard acts on.
QPalette WithoutSelection(QPalette palette) {
    // Both the Active and Inactive groups are changed, so the selection stays hidden whether or
    // not the window is active.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    return palette;
}

} // namespace

TableListView::TableListView(QWidget* parent) : QTableView(parent) {
    // A new list has no focus, so its selection is hidden from the start.
    setPalette(WithoutSelection(palette()));
    // A resize of any column except the last, by the user or by code, re-stretches the last
    // column. m_stretching skips the signal raised by the stretch's own resize, and a resize of
    // the last column itself is left as made.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (!m_stretching && section != horizontalHeader()->count() - 1)
            ApplyLastColumnStretch();
    });
}

void TableListView::SetNotice(const QString& notice) {
    // An unchanged notice causes no repaint.
    if (m_notice == notice)
        return;
    m_notice = notice;
    viewport()->update();
}

void TableListView::StretchLastColumn(int ownWidth) {
    // The initial -1, or any negative width, keeps stretching off.
    m_lastColumnOwnWidth = ownWidth;
    ApplyLastColumnStretch();
}

void TableListView::ApplyLastColumnStretch() {
    QHeaderView* header = horizontalHeader();
    const int last = header->count() - 1;
    // Nothing happens until StretchLastColumn has set a width, or while the header has no columns.
    if (m_lastColumnOwnWidth < 0 || last < 0)
        return;
    int others = 0;
    for (int i = 0; i < last; ++i)
        others += header->sectionSize(i);
    // The width comes from the last column's own width, the sum of the other columns and the
    // viewport width.
    const int width = StretchedLastColumnWidth(m_lastColumnOwnWidth, others, viewport()->width());
    // An equal width is skipped, which avoids the resize and the sectionResized signal it would
    // raise.
    if (width == header->sectionSize(last))
        return;
    // The flag brackets the resize so the constructor's sectionResized handler does not stretch
    // again from inside this call.
    m_stretching = true;
    header->resizeSection(last, width);
    m_stretching = false;
}

int TableListView::CellWidth(const QString& text) const {
    // What the item delegate asks of the style for a cell of this text.
    QStyleOptionViewItem option;
    // The option takes the view's font and item settings, so the size matches what the delegate
    // would ask for.
    initViewItemOption(&option);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
}

void TableListView::FitNumberColumns(ListKind kind, bool newLogbook) {
    // Only a TextTableModel carries table widths; with any other model the columns are left alone.
    const auto* tableModel = qobject_cast<const TextTableModel*>(model());
    if (!tableModel)
        return;
    const TextTable& table = tableModel->Table();
    QHeaderView* header = horizontalHeader();
    const DialogBaseUnits base = DialogBaseUnitsOf(font());
    std::vector<int> current, own;
    for (int i = 0; i < header->count(); ++i) {
        const auto column = static_cast<std::size_t>(i);
        current.push_back(header->sectionSize(i));
        // A column the table defines gets its own width converted for the view's font; a header
        // column beyond the table uses its current width.
        own.push_back(column < table.ColumnCount()
                          ? ColumnWidthForFont(table.Column(column).width, base)
                          : current.back());
    }
    const std::vector<int> fitted =
        FitListColumns(table, kind, current, own, newLogbook, [&](std::string_view cell) {
            return CellWidth(DecodeCellText(cell, table.Encoding()));
        });
    // Only columns whose fitted width differs are resized, which limits the sectionResized
    // signals.
    for (int i = 0; i < header->count(); ++i)
        if (fitted[static_cast<std::size_t>(i)] != current[static_cast<std::size_t>(i)])
            header->resizeSection(i, fitted[static_cast<std::size_t>(i)]);
}

QPoint TableListView::KeyboardMenuPosition() const {
    const QModelIndex current = currentIndex();
    std::optional<Rect> row;
    // With no current index the rectangle is null and no row is passed, so the anchor is chosen
    // from the viewport alone; otherwise the row spans the viewport's full width, not just the
    // cell.
    if (const QRect cell = current.isValid() ? visualRect(current) : QRect(); cell.isValid())
        row = Rect{0, cell.top(), viewport()->width(), cell.height()};
    const Point at = KeyboardMenuAnchor(row, Rect{0, 0, viewport()->width(), viewport()->height()});
    // The anchor is in viewport coordinates and is mapped to global coordinates for the menu.
    return viewport()->mapToGlobal(QPoint(at.x, at.y));
}

void TableListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The notice is painted only when it is set, a model is attached and that model has no rows.
    if (m_notice.isEmpty() || !model() || model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The text is inset by one line height on every side, centred horizontally at the top and
    // wrapped.
    const int margin = fontMetrics().height();
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_notice);
}

void TableListView::contextMenuEvent(QContextMenuEvent* event) {
    // The event stops here, and the menu is left to whatever handles menuRequested; a mouse click
    // opens it at the pointer, while any other reason uses the keyboard position.
    event->accept();
    emit menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : KeyboardMenuPosition());
}

void TableListView::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked off, so a Menu key sent with it still counts as unmodified.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        event->accept();
        emit menuRequested(KeyboardMenuPosition());
        return;
    }
    const bool homeOrEnd = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    // The scroll position is read before the base handler moves the current cell, because that
    // move may scroll sideways.
    const int left = horizontalScrollBar()->value();
    QTableView::keyPressEvent(event);
    // Going to the first or last row never scrolls the list sideways.
    if (homeOrEnd)
        horizontalScrollBar()->setValue(left);
}

void TableListView::focusInEvent(QFocusEvent* event) {
    // A default QPalette brings back the highlight colours that WithoutSelection blanked on focus
    // out.
    setPalette(QPalette()); // the window's own again
    QTableView::focusInEvent(event);
}

void TableListView::focusOutEvent(QFocusEvent* event) {
    // A menu opened from the list, or another window in front, leaves the
    // keyboard where it was.
    const Qt::FocusReason reason = event->reason();
    // Any other reason, such as Tab or a click elsewhere in the window, hides the selection.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        setPalette(WithoutSelection(palette()));
    QTableView::focusOutEvent(event);
}

void TableListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // After the base class has laid out the new size, the last column is re-stretched to the new
    // viewport width.
    ApplyLastColumnStretch();
}

bool TableListView::ShowsWholeText(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The width the delegate wants for the cell is compared with the width the cell actually
    // shows.
    const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
    return needed <= visualRect(index).width();
}

bool TableListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // A tooltip that says more than the cell (an airport's name) shows
        // however wide the cell is.
        const bool saysMore = index.isValid() && index.data(Qt::ToolTipRole).toString() !=
                                                     index.data(Qt::DisplayRole).toString();
        // Returning true with the event ignored keeps the base class from showing a tooltip;
        // hideText also removes one still showing from another cell.
        if (!index.isValid() || (!saysMore && ShowsWholeText(index))) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

QModelIndex TableListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A table's Home and End go along the row; a list of rows goes to its ends.
    if ((action == MoveHome || action == MoveEnd) && model() && model()->rowCount() > 0) {
        const int row = action == MoveHome ? 0 : model()->rowCount() - 1;
        // The current column is kept, or column 0 when there is no current index.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        // MoveHome goes to row 0 and MoveEnd to the last row; an empty model or no model falls
        // through to the base behaviour.
        return model()->index(row, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

TableListView* MakeListView(QWidget* parent, bool sortableHeader) {
    auto* view = new TableListView(parent);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    // The view never sorts by itself; sortableHeader only makes the header clickable.
    view->setSortingEnabled(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed mode means rows are never measured one by one: a 13-pixel font line gives 17-pixel
    // rows, and a minimum of 1 lets that height apply.
    rows->setDefaultSectionSize(QFontMetrics(view->font()).height() + 4);
    rows->setMinimumSectionSize(1);

    QHeaderView* columns = view->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    // The header's own stretch is off because StretchLastColumn handles the last column.
    columns->setStretchLastSection(false);
    columns->setSectionsMovable(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setSectionsClickable(sortableHeader);
    // The list's menu opens on its rows, not on its header.
    columns->setContextMenuPolicy(Qt::PreventContextMenu);
    return view;
}

void ShowTableInView(QTableView& view, TextTableModel& model) {
    // The model is set first, so the header has sections to resize.
    view.setModel(&model);
    QHeaderView* columns = view.horizontalHeader();
    const TextTable& table = model.Table();
    const DialogBaseUnits base = DialogBaseUnitsOf(view.font());
    // Only the columns the table defines are sized; any further header columns keep their
    // defaults.
    for (std::size_t i = 0; i < table.ColumnCount(); ++i)
        columns->resizeSection(static_cast<int>(i),
                               ColumnWidthForFont(table.Column(i).width, base));
}

} // namespace quill
