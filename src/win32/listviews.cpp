/*
 * Helpers for a Win32 list view whose rows a TextTable supplies. They cover column setup and
 * fitting, the row count, text given on demand, selection kept across a sort, geometry for menus
 * and sizing, and a notice drawn over an empty list. The list holds no text: FillDisplayInfo
 * copies a cell into the buffer the view lends, decoding Windows-1252 byte by byte or UTF-8 as a
 * whole. Column counts and widths are read back from the view and its header, not kept here.
 */
#include "listviews.h"

#include "core/windows1252.h"
#include "settings/win32/widetext.h"
#include "window/columnwidths.h"
#include "window/menuanchor.h"
#include "window/windowlayout.h"

#include <algorithm>

namespace quill {

void SetUpListColumns(HWND list, ListKind kind, DialogBaseUnits font) {
    const std::vector<ColumnSpec> columns = ListColumns(kind);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::wstring title = Utf8ToWide(columns[i].title);
        LVCOLUMNW column{};
        // Column 0 is the item itself; only the later columns name their subitem.
        column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | (i > 0 ? LVCF_SUBITEM : 0);
        column.fmt = LVCFMT_LEFT;
        // The widths are scaled for the given font's dialog base units.
        column.cx = ColumnWidthForFont(columns[i].width, font);
        column.pszText = title.data();
        column.iSubItem = static_cast<int>(i);
        ::SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    const LRESULT styles = ::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles | LVS_EX_FULLROWSELECT);
}

namespace {

// The room a list view leaves around a cell's text, both sides together.
constexpr int kCellPadding = 12;

} // namespace

int CellWidth(HWND list, const std::wstring& text) {
    const int textWidth = static_cast<int>(
        ::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // LVM_GETSTRINGWIDTHW measures only the text in the list's font; the padding adds the margins
    // a cell draws around it. Example: text 40 pixels wide needs 52.
    return textWidth + kCellPadding;
}

void FitNumberColumns(HWND list, const TextTable& table, ListKind kind, DialogBaseUnits font,
                      bool newLogbook) {
    const std::vector<ColumnSpec> columns = ListColumns(kind);
    std::vector<int> current, own;
    // Each column records its current width and its own width from the column specs. A column
    // beyond the specs uses its current width as its own.
    for (int i = 0; i < ColumnCount(list); ++i) {
        current.push_back(ColumnWidth(list, i));
        const auto column = static_cast<std::size_t>(i);
        own.push_back(column < columns.size() ? ColumnWidthForFont(columns[column].width, font)
                                              : current.back());
    }
    const std::vector<int> fitted = FitListColumns(
        table, kind, current, own, newLogbook, [list, &table](std::string_view cell) {
            // Cells are measured as the list would show them, decoded in the table's encoding.
            return CellWidth(list, CellTextToWide(cell, table.Encoding()));
        });
    for (std::size_t column = 0; column < fitted.size(); ++column)
        if (fitted[column] != current[column])
            ::SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(fitted[column], 0));
}

void ShowTableRows(HWND list, const TextTable& table) {
    ::SendMessageW(list, LVM_SETITEMCOUNT, table.RowCount(), LVSICF_NOSCROLL);
    ::InvalidateRect(list, nullptr, TRUE);
}

namespace {

void SetItemState(HWND list, int item, UINT state, UINT mask) {
    LVITEMW change{};
    change.state = state;
    change.stateMask = mask;
    ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                   reinterpret_cast<LPARAM>(&change));
}

// No row selected, none focused. Wine's list view sets the state of every
// row, one by one, when asked for all rows at once, but returns at once
// when asked to deselect all and nothing is selected: a list of a million
// rows, new or sorted, is not visited whole to clear what it does not have.
void ClearSelection(HWND list) {
    if (::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) != 0)
        SetItemState(list, -1, 0, LVIS_SELECTED);
    const auto focused = static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (focused >= 0)
        SetItemState(list, focused, 0, LVIS_FOCUSED);
}

} // namespace

void KeepSelectionAfterReorder(HWND list, const std::vector<std::size_t>& order) {
    // Marks each selected row by its old position. A selected row beyond order's size ends the
    // walk.
    std::vector<bool> selected(order.size(), false);
    for (int item = -1;;) {
        item = static_cast<int>(
            ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(item), LVNI_SELECTED));
        if (item < 0 || static_cast<std::size_t>(item) >= selected.size())
            break;
        selected[static_cast<std::size_t>(item)] = true;
    }
    // The focus is read before ClearSelection drops it.
    const auto focused = static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    ClearSelection(list);
    // order[position] is the old row now at position, so each new row takes the marks of its old
    // row. Example: order {2,0,1} with old row 2 selected selects row 0.
    for (std::size_t position = 0; position < order.size(); ++position) {
        const std::size_t before = order[position];
        UINT state = 0;
        if (before < selected.size() && selected[before])
            state |= LVIS_SELECTED;
        if (focused >= 0 && before == static_cast<std::size_t>(focused))
            state |= LVIS_FOCUSED;
        if (state)
            SetItemState(list, static_cast<int>(position), state, state);
    }
}

std::vector<std::size_t> SelectedRows(HWND list) {
    std::vector<std::size_t> rows;
    for (int item = -1;;) {
        item = static_cast<int>(
            ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(item), LVNI_SELECTED));
        // The walk also stops when a row does not come after the last one found, so it cannot
        // cycle.
        if (item < 0 || (!rows.empty() && static_cast<std::size_t>(item) <= rows.back()))
            break;
        rows.push_back(static_cast<std::size_t>(item));
    }
    return rows;
}

void SelectRows(HWND list, const std::vector<std::size_t>& rows) {
    ClearSelection(list);
    for (const std::size_t row : rows)
        SetItemState(list, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
    // The first row given also gets the focus; an empty list leaves nothing selected or focused.
    if (!rows.empty())
        SetItemState(list, static_cast<int>(rows.front()), LVIS_FOCUSED, LVIS_FOCUSED);
}

HWND ListHeader(HWND list) {
    return reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
}

int ColumnCount(HWND list) {
    // Counted from the header, since the list view has no message of its own for the column count.
    return static_cast<int>(::SendMessageW(ListHeader(list), HDM_GETITEMCOUNT, 0, 0));
}

int ColumnWidth(HWND list, int column) {
    return static_cast<int>(
        ::SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

namespace {

int HeaderHeight(HWND list) {
    HWND header = ListHeader(list);
    RECT rect{};
    // A missing or hidden header takes no height.
    if (!header || !::IsWindowVisible(header) || !::GetWindowRect(header, &rect))
        return 0;
    return rect.bottom - rect.top;
}

// The client area of the list below its header: where the rows show.
RECT RowsArea(HWND list) {
    RECT area{};
    ::GetClientRect(list, &area);
    // Clamped, so a header taller than the client area leaves an empty area instead of an inverted
    // one.
    area.top = std::min(area.bottom, area.top + HeaderHeight(list));
    return area;
}

std::optional<RECT> RowRect(HWND list, int row) {
    RECT rect{};
    // LVM_GETITEMRECT reads from rect.left which rectangle to return; LVIR_BOUNDS asks for the
    // whole row.
    rect.left = LVIR_BOUNDS;
    if (row < 0 || !::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                                   reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    return rect;
}

} // namespace

std::optional<int> ListHeightForRows(HWND list, int rows) {
    // A first row is needed to learn the row height, so an empty list gives no height.
    const std::optional<RECT> first = RowRect(list, 0);
    if (!first)
        return std::nullopt;
    // The frame without scroll bars: the rows are to fit without them.
    RECT frame{0, 0, 0, 0};
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(list, GWL_STYLE));
    ::AdjustWindowRectEx(&frame, style & ~(WS_HSCROLL | WS_VSCROLL), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(list, GWL_EXSTYLE)));
    // Example: a 24-pixel header, 10 rows of 17 pixels and a 4-pixel frame give 198.
    return HeaderHeight(list) + rows * (first->bottom - first->top) + (frame.bottom - frame.top);
}

POINT KeyboardMenuPoint(HWND list) {
    const RECT rows = RowsArea(list);
    const auto focused = static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    std::optional<Rect> row;
    // If no row is focused, or the view cannot give the focused row's rectangle, the anchor comes
    // from the rows area alone.
    if (const std::optional<RECT> rect = RowRect(list, focused))
        row = Rect{rows.left, rect->top, rows.right - rows.left, rect->bottom - rect->top};
    const Point anchor = KeyboardMenuAnchor(
        row, Rect{rows.left, rows.top, rows.right - rows.left, rows.bottom - rows.top});
    POINT at{anchor.x, anchor.y};
    ::ClientToScreen(list, &at);
    return at;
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

std::wstring CellTextToWide(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252)
        return Windows1252ToWide(text);
    return Utf8ToWide(text);
}

void FillDisplayInfo(const TextTable& table, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    // The view may ask for other fields only, or lend no room; then nothing is written.
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    const auto row = static_cast<std::size_t>(item.iItem);
    const auto column = static_cast<std::size_t>(item.iSubItem);
    const std::string_view cell =
        item.iItem >= 0 && item.iSubItem >= 0 ? table.GetItemText(row, column) : std::string_view();
    // One unit of room is kept for the terminating null. Example: a cchTextMax of 260 allows 259
    // characters, and a longer cell is cut there.
    const auto room = static_cast<std::size_t>(item.cchTextMax - 1);
    if (table.Encoding() == TextEncoding::Utf8) {
        // UTF-8 is converted as a whole first, since its bytes do not map one-to-one to UTF-16
        // units.
        const std::wstring wide = Utf8ToWide(cell);
        const std::size_t length = wide.size() < room ? wide.size() : room;
        wide.copy(item.pszText, length);
        item.pszText[length] = L'\0';
        return;
    }
    // Windows-1252 maps byte for byte, so only the characters that fit are decoded.
    const std::size_t length = cell.size() < room ? cell.size() : room;
    for (std::size_t i = 0; i < length; ++i)
        item.pszText[i] =
            static_cast<wchar_t>(Windows1252ToUnicode(static_cast<unsigned char>(cell[i])));
    item.pszText[length] = L'\0';
}

namespace {

void DrawNotice(HWND list, const std::wstring& notice) {
    if (notice.empty() || ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0)
        return;
    RECT area = RowsArea(list);
    ::InflateRect(&area, -8, -8);
    HDC context = ::GetDC(list);
    // The list's own font is selected so the notice matches the rows. The old font is put back
    // before the context is released.
    const HGDIOBJ font =
        ::SelectObject(context, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    ::SetBkMode(context, TRANSPARENT);
    ::SetTextColor(context, ::GetSysColor(COLOR_GRAYTEXT));
    ::DrawTextW(context, notice.c_str(), static_cast<int>(notice.size()), &area,
                DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(context, font);
    ::ReleaseDC(list, context);
}

LRESULT CALLBACK NoticeSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR notice) {
    switch (message) {
    case WM_PAINT: {
        // The list paints itself first, and the notice is drawn over the result.
        const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
        DrawNotice(list, *reinterpret_cast<const std::wstring*>(notice));
        return result;
    }
    case WM_SIZE: // the centred text moves with the width
        ::InvalidateRect(list, nullptr, TRUE);
        break;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(list, NoticeSubclass, 1);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}

} // namespace

// The list keeps the pointer, not a copy, so the string must outlive the list. An empty string
// draws nothing.
void DrawNoticeWhenEmpty(HWND list, const std::wstring* notice) {
    ::SetWindowSubclass(list, NoticeSubclass, 1, reinterpret_cast<DWORD_PTR>(notice));
}

} // namespace quill
