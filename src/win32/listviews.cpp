#include "listviews.h"

#include "core/windows1252.h"
#include "widetext.h"
#include "window/windowlayout.h"

namespace quill {

void SetUpListColumns(HWND list, ListKind kind, DialogBaseUnits font) {
    const std::vector<ColumnSpec> columns = ListColumns(kind);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring title = Utf8ToWide(columns[i].title);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | (i > 0 ? LVCF_SUBITEM : 0);
        column.fmt = LVCFMT_LEFT;
        column.cx = ColumnWidthForFont(columns[i].width, font);
        column.pszText = title.data();
        column.iSubItem = static_cast<int>(i);
        ::SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    const LRESULT styles = ::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles | LVS_EX_FULLROWSELECT);
}

void ShowTableRows(HWND list, const TextTable& table) {
    ::SendMessageW(list, LVM_SETITEMCOUNT, table.RowCount(), LVSICF_NOSCROLL);
    ::InvalidateRect(list, nullptr, TRUE);
}

std::wstring Windows1252ToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (const char byte : text) {
        const char32_t character = Windows1252ToUnicode(static_cast<unsigned char>(byte));
        wide += static_cast<wchar_t>(character); // every 1252 character is in the BMP
    }
    return wide;
}

void FillDisplayInfo(const TextTable& table, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    const auto row = static_cast<std::size_t>(item.iItem);
    const auto column = static_cast<std::size_t>(item.iSubItem);
    const std::string_view cell =
        item.iItem >= 0 && item.iSubItem >= 0 ? table.GetItemText(row, column) : std::string_view();
    const auto room = static_cast<std::size_t>(item.cchTextMax - 1);
    const std::size_t length = cell.size() < room ? cell.size() : room;
    for (std::size_t i = 0; i < length; ++i)
        item.pszText[i] =
            static_cast<wchar_t>(Windows1252ToUnicode(static_cast<unsigned char>(cell[i])));
    item.pszText[length] = L'\0';
}

} // namespace quill
