#pragma once

#include "core/listcolumns.h"

#include <QTableView>

namespace quill {

class TextTableModel;

// A report-style list: whole rows selected, several at a time, no editing,
// one fixed row height so a million rows open and scroll at once. Its
// selection shows only while it has the focus; a cell too narrow for its text
// shows the whole text as a tooltip, and a cell whose tooltip says more (an
// airport's name) shows that. Home and End go to the first and last row, as in a list of
// Windows.
class TableListView : public QTableView {
    Q_OBJECT
public:
    explicit TableListView(QWidget* parent = nullptr);

    // Drawn in place of the rows while the list has none; never a row.
    void SetNotice(const QString& notice);
    QString Notice() const { return m_notice; }

    // The last column reaches the list's right edge when the list is wider
    // than its columns, and is never narrower than its own width.
    void StretchLastColumn(int ownWidth);

    // Once the rows are in: each number column as wide as its longest cell
    // needs, never narrower than the list's own width for the font (a new
    // logbook) or than it is now (the same one read again); in the planes
    // list the Plane column gives up what Hours gains.
    void FitNumberColumns(ListKind kind, bool newLogbook);
    // The pixels a cell needs to show `text` whole, as the view draws it.
    int CellWidth(const QString& text) const;

    // Where a menu for the list opens from the keyboard: below the focused
    // row, or at the top of the list without one; in global coordinates.
    QPoint KeyboardMenuPosition() const;

signals:
    // A right-click in the rows, the Menu key or Shift+F10: the list's menu,
    // at this global position.
    void menuRequested(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void ApplyLastColumnStretch();
    bool ShowsWholeText(const QModelIndex& index) const;

    QString m_notice;
    int m_lastColumnOwnWidth = -1;
    bool m_stretching = false;
};

// A list view made for `parent`, its header clickable when the list sorts.
TableListView* MakeListView(QWidget* parent, bool sortableHeader);

// Shows the model with the widths of its table's columns.
void ShowTableInView(QTableView& view, TextTableModel& model);

} // namespace quill
