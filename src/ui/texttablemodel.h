#pragma once

#include "core/listcolumns.h"
#include "core/texttable.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <optional>
#include <vector>

namespace quill {

// Shows one TextTable in a view, read-only. The table keeps the logbook's
// bytes; only what the view shows is decoded from Windows-1252.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(TextTable& table, QObject* parent = nullptr);

    // The list the table is: its airport codes then have the airport's name
    // as their tooltip.
    void SetListKind(ListKind kind) { m_kind = kind; }

    TextTable& Table() { return m_table; }
    const TextTable& Table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Around a refill of the whole table.
    void BeginRefill() { beginResetModel(); }
    void EndRefill() { endResetModel(); }

    // Around a reordering of the table's rows: the row now at position i stood
    // at newOrder[i] before. Selections and the current row follow their rows.
    void BeginReorder();
    void EndReorder(const std::vector<std::size_t>& newOrder);

private:
    TextTable& m_table;
    std::optional<ListKind> m_kind;
    QModelIndexList m_reorderedIndexes;
};

// The bytes of a cell as a person reads them.
QString DecodeWindows1252(std::string_view bytes);
// A cell or the clipboard's text in the list's encoding.
QString DecodeCellText(std::string_view bytes, TextEncoding encoding);

} // namespace quill
