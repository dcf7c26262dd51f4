#include "texttable.h"

#include "hugepages.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace quill {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// The blocks of a long list are larger and in huge pages: the rows of a
// million flights are then faulted in some eighty times, not forty
// thousand. Each is allocated one huge page larger than it is, so that its
// rows begin on a huge page's boundary (the bytes before are never written).
constexpr std::size_t kSmallBlocks = 4;
constexpr std::size_t kLargeBlockSize = 4 * kHugePageBytes;

} // namespace

TextTable::TextTable(std::vector<ColumnSpec> columns)
    : m_columns(std::move(columns)), m_longest(m_columns.size()) {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].number)
            m_numberColumns.push_back(i);
}

void TextTable::NoteLongestCells(const char* row) {
    const RowView view(row, m_columns.size());
    for (const std::size_t column : m_numberColumns) {
        const std::string_view cell = view.Cell(column);
        if (cell.size() > m_longest[column].size())
            m_longest[column] = cell;
    }
}

char* TextTable::Allocate(std::size_t bytes) {
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < bytes) {
        Block block;
        if (m_blocks.size() < kSmallBlocks) {
            block.size = std::max(kBlockSize, bytes);
            block.data = std::make_unique_for_overwrite<char[]>(block.size);
        } else {
            const std::size_t usable = std::max(kLargeBlockSize, bytes);
            block.data = std::make_unique_for_overwrite<char[]>(usable + kHugePageBytes);
            const auto misaligned =
                reinterpret_cast<std::uintptr_t>(block.data.get()) % kHugePageBytes;
            block.used = misaligned == 0 ? 0 : kHugePageBytes - misaligned;
            block.size = block.used + usable;
            AdviseHugePages(block.data.get() + block.used, usable);
        }
        m_blocks.push_back(std::move(block));
    }
    Block& block = m_blocks.back();
    char* at = block.data.get() + block.used;
    block.used += bytes;
    return at;
}

namespace {

unsigned OffsetWidth(std::size_t textBytes) {
    if (textBytes <= 0xFF)
        return 1;
    return textBytes <= 0xFFFF ? 2 : 4;
}

void WriteEnd(char* row, std::size_t column, std::uint32_t end) {
    const unsigned width = static_cast<unsigned char>(row[0]);
    char* at = row + 1 + column * width;
    if (width == 1) {
        *at = static_cast<char>(end);
    } else if (width == 2) {
        const auto narrow = static_cast<std::uint16_t>(end);
        std::memcpy(at, &narrow, sizeof narrow);
    } else {
        std::memcpy(at, &end, sizeof end);
    }
}

} // namespace

char* TextTable::AllocateRow(std::size_t textBytes) {
    const unsigned width = OffsetWidth(textBytes);
    char* row = Allocate(1 + m_columns.size() * width + textBytes);
    row[0] = static_cast<char>(width);
    return row;
}

const char* TextTable::StoreRow(const std::string_view* cells, std::size_t count) {
    const std::size_t columns = m_columns.size();
    std::size_t textBytes = 0;
    for (std::size_t i = 0; i < columns && i < count; ++i)
        textBytes += cells[i].size();
    char* row = AllocateRow(textBytes);
    char* text = row + 1 + columns * static_cast<unsigned char>(row[0]);
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < columns; ++i) {
        if (i < count && !cells[i].empty()) {
            std::memcpy(text + end, cells[i].data(), cells[i].size());
            end += static_cast<std::uint32_t>(cells[i].size());
        }
        WriteEnd(row, i, end);
    }
    return row;
}

void TextTable::AppendRow(const std::string_view* cells, std::size_t count) {
    m_rows.push_back(StoreRow(cells, count));
    NoteLongestCells(m_rows.back());
}

namespace {

// The ends of a row's cells at their stored width: the cells past the last
// given one end where it does.
template <typename Offset>
void WriteEnds(char* at, const std::uint32_t* cellEnds, std::size_t given, std::size_t columns,
               std::uint32_t used) {
    for (std::size_t i = 0; i < columns; ++i, at += sizeof(Offset)) {
        const auto end = static_cast<Offset>(i < given ? cellEnds[i] : used);
        std::memcpy(at, &end, sizeof end);
    }
}

} // namespace

void TextTable::AppendJoinedRow(std::string_view text, const std::uint32_t* cellEnds,
                                std::size_t count) {
    const std::size_t columns = m_columns.size();
    // Cells past the last given one are empty, so the stored text ends where
    // the last stored cell does.
    const std::size_t given = std::min(count, columns);
    const std::uint32_t used = given == 0 ? 0 : cellEnds[given - 1];
    char* row = AllocateRow(used);
    const unsigned width = static_cast<unsigned char>(row[0]);
    char* const ends = row + 1;
    if (width == 1)
        WriteEnds<std::uint8_t>(ends, cellEnds, given, columns, used);
    else if (width == 2)
        WriteEnds<std::uint16_t>(ends, cellEnds, given, columns, used);
    else
        WriteEnds<std::uint32_t>(ends, cellEnds, given, columns, used);
    char* const stored = ends + columns * width;
    if (used != 0)
        std::memcpy(stored, text.data(), used);
    m_rows.push_back(row);
    // The number cells' lengths come from the ends given, without reading
    // the stored row back.
    for (const std::size_t column : m_numberColumns) {
        const std::uint32_t begin =
            column == 0 ? 0 : (column - 1 < given ? cellEnds[column - 1] : used);
        const std::uint32_t end = column < given ? cellEnds[column] : used;
        if (end - begin > m_longest[column].size())
            m_longest[column] = std::string_view(stored + begin, end - begin);
    }
}

std::string_view TextTable::GetItemText(std::size_t row, std::size_t column) const {
    if (row >= m_rows.size() || column >= m_columns.size())
        return {};
    return Row(row).Cell(column);
}

void TextTable::DeleteAllItems() {
    m_rows.clear();
    m_blocks.clear();
    m_longest.assign(m_columns.size(), {});
}

std::vector<std::size_t>
TextTable::StableSortRows(const std::function<bool(std::size_t, std::size_t)>& less) {
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A list already in order (the planes by name, as they are filled) costs
    // one look at each neighbour instead of a sort.
    if (std::is_sorted(order.begin(), order.end(), less))
        return order;
    std::stable_sort(order.begin(), order.end(), less);
    ReorderRows(order);
    return order;
}

void TextTable::ReorderRows(const std::vector<std::size_t>& order) {
    std::vector<const char*> sorted;
    sorted.reserve(m_rows.size());
    for (std::size_t index : order)
        sorted.push_back(m_rows[index]);
    m_rows = std::move(sorted);
}

} // namespace quill
