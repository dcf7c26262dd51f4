#include "listview.h"

#include "fontunits.h"
#include "texttablemodel.h"
#include "window/windowlayout.h"

#include <QFontMetrics>
#include <QHeaderView>

namespace quill {

QTableView* MakeListView(QWidget* parent, bool sortableHeader) {
    auto* view = new QTableView(parent);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setSortingEnabled(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The export menu opens on a right-click in the rows, not on the header.
    view->setContextMenuPolicy(Qt::CustomContextMenu);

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
