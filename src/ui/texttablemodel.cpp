/*
 * Exposes a TextTable to Qt views read-only, decoding a cell's bytes only when a view asks for its
 * text. Cells decode by the table's encoding and headers always from Windows-1252. Airport columns
 * of a set list kind answer tooltips with the airport's name. Persistent indexes stay attached to
 * their rows across a reordering. BeginReorder must come before the table is reordered and
 * EndReorder after it, because the indexes saved between the two calls still carry the old row
 * numbers.
 */
#include "texttablemodel.h"

#include "core/windows1252.h"
#include "window/airporttips.h"

#include <limits>

namespace quill {

QString DecodeWindows1252(std::string_view bytes) {
    // Sized once to the byte count: each byte maps to exactly one UTF-16 unit, so the string never
    // grows or needs trimming.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    // Every Windows-1252 character lies in the Basic Multilingual Plane.
    for (const char byte : bytes)
        *out++ =
            QChar(static_cast<char16_t>(Windows1252ToUnicode(static_cast<unsigned char>(byte))));
    return text;
}

QString DecodeCellText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return DecodeWindows1252(bytes);
}

TextTableModel::TextTableModel(TextTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // A view addresses rows by int; a table larger than that shows its first part.
    constexpr auto kMaxRows = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Example: a table of 3,000,000,000 rows reports 2,147,483,647.
    return static_cast<int>(std::min(m_table.RowCount(), kMaxRows));
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_table.ColumnCount());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::ToolTipRole:
        // Without a set list kind no column counts as an airport column. An unknown code gives an
        // empty tip, which falls through to the cell's own text.
        if (m_kind && IsAirportColumn(*m_kind, column)) {
            const std::string tip = AirportTip(m_table.GetItemText(row, column));
            if (!tip.empty())
                return QString::fromStdString(tip);
        }
        [[fallthrough]];
    case Qt::DisplayRole:
        return DecodeCellText(m_table.GetItemText(row, column), m_table.Encoding());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= m_table.ColumnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnSpec& column = m_table.Column(static_cast<std::size_t>(section));
    switch (role) {
    case Qt::DisplayRole:
        // Column titles decode from Windows-1252 whatever the table's encoding is.
        return DecodeWindows1252(column.title);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TextTableModel::BeginReorder() {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Captured after the signal, so views have already stored their own persistent indexes;
    // EndReorder maps exactly this list.
    m_reorderedIndexes = persistentIndexList();
}

void TextTableModel::EndReorder(const std::vector<std::size_t>& newOrder) {
    // Inverts newOrder so that newRowOf[old] is the new position. Example: newOrder {2,0,1} gives
    // newRowOf {1,2,0}. Entries out of range are skipped, and an old row that no entry names stays
    // -1.
    std::vector<int> newRowOf(newOrder.size(), -1);
    for (std::size_t position = 0; position < newOrder.size(); ++position)
        if (newOrder[position] < newRowOf.size())
            newRowOf[newOrder[position]] = static_cast<int>(position);
    QModelIndexList moved;
    moved.reserve(m_reorderedIndexes.size());
    for (const QModelIndex& old : m_reorderedIndexes) {
        const auto oldRow = static_cast<std::size_t>(old.row());
        const int row = oldRow < newRowOf.size() ? newRowOf[oldRow] : -1;
        // A row with no new position, or one beyond newOrder's size, leaves its persistent index
        // invalid.
        moved.append(row < 0 ? QModelIndex() : index(row, old.column()));
    }
    changePersistentIndexList(m_reorderedIndexes, moved);
    m_reorderedIndexes.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace quill
