#include "celltooltip.h"

#include "listviews.h"
#include "settings/win32/widetext.h"
#include "window/airporttips.h"

#include <commctrl.h>

#include <vector>

namespace quill {

namespace {

constexpr UINT_PTR kTooltipSubclass = 3;
constexpr UINT_PTR kTool = 1;

// The tooltip, and the cell it shows (row -1: none).
struct CellTip {
    HWND tooltip = nullptr;
    ListKind kind = ListKind::Logbook;
    int row = -1;
    int column = -1;
};

TTTOOLINFOW Tool(HWND list, wchar_t* text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.hwnd = list;
    tool.uId = kTool;
    tool.lpszText = text;
    ::GetClientRect(list, &tool.rect);
    return tool;
}

void SetTipText(CellTip& tip, HWND list, std::wstring text) {
    TTTOOLINFOW tool = Tool(list, text.data());
    ::SendMessageW(tip.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// A code as the logbook's bytes: codes are ASCII, and any other character
// becomes a byte no code holds.
std::string CodeBytes(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t c : text)
        bytes += c < 0x80 ? static_cast<char>(c) : '\x7F';
    return bytes;
}

// The mouse moved to `at`: a new cell hides the tip and gives it its text.
void FollowMouse(CellTip& tip, HWND list, POINT at) {
    LVHITTESTINFO hit{};
    hit.pt = at;
    ::SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const bool onCell = hit.iItem >= 0 && (hit.flags & LVHT_ONITEM) != 0;
    const int row = onCell ? hit.iItem : -1;
    const int column = onCell ? hit.iSubItem : -1;
    if (row == tip.row && column == tip.column)
        return;
    tip.row = row;
    tip.column = column;
    ::SendMessageW(tip.tooltip, TTM_POP, 0, 0);
    std::wstring text;
    if (onCell) {
        text = CellText(list, row, column);
        std::wstring airport;
        if (IsAirportColumn(tip.kind, static_cast<std::size_t>(column)))
            airport = Utf8ToWide(AirportTip(CodeBytes(text)));
        if (!airport.empty())
            text = std::move(airport);
        else if (!CellIsCut(list, text, ColumnWidth(list, column)))
            text.clear();
    }
    // A tool without text shows nothing.
    SetTipText(tip, list, std::move(text));
}

LRESULT CALLBACK TooltipSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
    auto& tip = *reinterpret_cast<CellTip*>(data);
    switch (message) {
    case WM_MOUSEMOVE:
        FollowMouse(tip, list,
                    POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        break;
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_KEYDOWN: // the cell under the mouse may be another one now
        tip.row = tip.column = -1;
        ::SendMessageW(tip.tooltip, TTM_POP, 0, 0);
        break;
    case WM_SIZE: {
        TTTOOLINFOW tool = Tool(list, nullptr);
        ::SendMessageW(tip.tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        break;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(list, TooltipSubclass, kTooltipSubclass);
        delete &tip;
        break;
    default:
        break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}

} // namespace

bool CellIsCut(HWND list, const std::wstring& text, int columnWidth) {
    return !text.empty() && CellWidth(list, text) > columnWidth;
}

std::wstring CellText(HWND list, int row, int column) {
    // The view copies at most the room it is given: ask again with more
    // until the text ends before the room does.
    for (std::size_t room = 256;; room *= 4) {
        std::vector<wchar_t> buffer(room, L'\0');
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(room);
        const auto length = static_cast<std::size_t>(::SendMessageW(
            list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < room || room >= (std::size_t{1} << 20))
            return std::wstring(item.pszText, length);
    }
}

HWND ShowCutCellsInTooltip(HWND list, ListKind kind) {
    HWND tooltip =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, list, nullptr, nullptr, nullptr);
    if (!tooltip)
        return nullptr;
    wchar_t none[] = L"";
    TTTOOLINFOW tool = Tool(list, none);
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // A long comment wraps rather than running off the screen.
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2);
    ::SetWindowSubclass(list, TooltipSubclass, kTooltipSubclass,
                        reinterpret_cast<DWORD_PTR>(new CellTip{tooltip, kind}));
    return tooltip;
}

} // namespace quill
