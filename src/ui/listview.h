#pragma once

#include <QTableView>

namespace quill {

class TextTableModel;

// A report-style list: whole rows selected, several at a time, no editing,
// one fixed row height so a million rows open and scroll at once.
QTableView* MakeListView(QWidget* parent, bool sortableHeader);

// Shows the model with the widths of its table's columns.
void ShowTableInView(QTableView& view, TextTableModel& model);

} // namespace quill
