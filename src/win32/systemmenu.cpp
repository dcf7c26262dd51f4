/*
 * Adds the window's own commands to the end of its system menu, after one separator. Each command
 * is a string resource paired with a command number.
 */
#include "systemmenu.h"

#include "resource.h"

#include <string>

namespace quill {

namespace {

struct SystemMenuItem {
    UINT command; // low four bits clear, as the system requires
    UINT text;    // string resource
};

// In menu order.
constexpr SystemMenuItem kSystemMenuItems[] = {
    {IDM_OPENLOGBOOK, IDS_OPENLOGBOOK},
    {IDM_FLIGHTREPORT, IDS_FLIGHTREPORT},
    {IDM_EXPORTWORKBOOK, IDS_EXPORTWORKBOOK},
    {IDM_ABOUTBOX, IDS_ABOUTBOX},
};

std::wstring LoadResourceString(HINSTANCE instance, UINT id) {
    const wchar_t* text = nullptr;
    // With a buffer size of zero, LoadStringW stores a read-only pointer to the resource text in
    // `text` and returns its length. That text is not zero-ended, so the length bounds the copy,
    // and a missing string gives an empty text.
    const int length = ::LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<std::size_t>(length))
                              : std::wstring();
}

} // namespace

void AppendSystemMenuItems(HWND window, HINSTANCE resources) {
    HMENU menu = ::GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    bool separated = false;
    for (const SystemMenuItem& item : kSystemMenuItems) {
        const std::wstring text = LoadResourceString(resources, item.text);
        if (text.empty())
            continue;
        // The separator goes in only before the first item that has a text, so a menu with no
        // loadable string gets none.
        if (!separated)
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        separated = true;
        ::AppendMenuW(menu, MF_STRING, item.command, text.c_str());
    }
}

} // namespace quill
