#include "texttable.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace quill {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

std::uint32_t ReadLength(const char* at) {
    std::uint32_t length;
    std::memcpy(&length, at, sizeof length);
    return length;
}

} // namespace

TextTable::TextTable(std::vector<ColumnSpec> columns) : columns_(std::move(columns)) {}

char* TextTable::Allocate(std::size_t bytes) {
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < bytes) {
        Block block;
        block.size = std::max(kBlockSize, bytes);
        block.data = std::make_unique_for_overwrite<char[]>(block.size);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    char* at = block.data.get() + block.used;
    block.used += bytes;
    return at;
}

const char* TextTable::StoreRow(const std::string_view* cells, std::size_t count) {
    const std::size_t columns = columns_.size();
    std::size_t bytes = columns * sizeof(std::uint32_t);
    for (std::size_t i = 0; i < columns && i < count; ++i)
        bytes += cells[i].size();
    char* row = Allocate(bytes);
    char* at = row;
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string_view cell = i < count ? cells[i] : std::string_view{};
        const auto length = static_cast<std::uint32_t>(cell.size());
        std::memcpy(at, &length, sizeof length);
        at += sizeof length;
        if (!cell.empty())
            std::memcpy(at, cell.data(), cell.size());
        at += cell.size();
    }
    return row;
}

void TextTable::AppendRow(const std::string_view* cells, std::size_t count) {
    rows_.push_back(StoreRow(cells, count));
}

std::size_t TextTable::InsertItem(std::size_t index, std::string_view firstCell) {
    index = std::min(index, rows_.size());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), StoreRow(&firstCell, 1));
    return index;
}

void TextTable::SetItemText(std::size_t row, std::size_t column, std::string_view text) {
    if (row >= rows_.size() || column >= columns_.size())
        return;
    // Rows are written once and rarely edited, so an edit stores a fresh copy
    // of the row rather than making every row resizable.
    std::vector<std::string> cells(columns_.size());
    for (std::size_t i = 0; i < columns_.size(); ++i)
        cells[i] = std::string(i == column ? text : GetItemText(row, i));
    std::vector<std::string_view> views(cells.begin(), cells.end());
    rows_[row] = StoreRow(views.data(), views.size());
}

std::string_view TextTable::GetItemText(std::size_t row, std::size_t column) const {
    if (row >= rows_.size() || column >= columns_.size())
        return {};
    const char* at = rows_[row];
    for (std::size_t i = 0; i < column; ++i)
        at += sizeof(std::uint32_t) + ReadLength(at);
    return {at + sizeof(std::uint32_t), ReadLength(at)};
}

void TextTable::DeleteAllItems() {
    rows_.clear();
    blocks_.clear();
}

void TextTable::StableSortRows(const std::function<bool(std::size_t, std::size_t)>& less) {
    std::vector<std::size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<const char*> sorted;
    sorted.reserve(rows_.size());
    for (std::size_t index : order)
        sorted.push_back(rows_[index]);
    rows_ = std::move(sorted);
}

} // namespace quill
