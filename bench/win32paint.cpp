// window-paint-bench-win32 QUILLMERE.EXE LOGBOOK
// Times the Win32 window on a logbook as a person meets it: from the start
// of its process to the first painted frame of the filled logbook list.
// Watched from outside, so that the window carries nothing for the
// benchmark: the list counts as painted once it is visible, holds rows and
// has nothing left to paint (looked at every millisecond once the window
// first waits for input). Prints "first-paint-ms N" and "rows N", then
// closes the window. Exit status 0 when the list painted, 1 otherwise.
#include "settings/win32/windowsheaders.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kLogbookList = 1000;
constexpr DWORD kGiveUpMs = 120000;

struct Search {
    DWORD processId = 0;
    HWND dialog = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !::GetDlgItem(window, kLogbookList))
        return TRUE;
    search->dialog = window;
    return FALSE;
}

// The list's row count, or -1 while its window does not answer.
long long RowCount(HWND list) {
    DWORD_PTR count = 0;
    if (!::SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count))
        return -1;
    return static_cast<long long>(count);
}

std::wstring Quoted(const wchar_t* text) {
    return L"\"" + std::wstring(text) + L"\"";
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: window-paint-bench-win32 QUILLMERE.EXE LOGBOOK\n", stderr);
        return 2;
    }
    std::wstring commandLine = Quoted(argv[1]) + L" " + Quoted(argv[2]);
    // The first look at another process's windows connects this one to the
    // display (tens of milliseconds under Wine): paid here, before the
    // clock starts, not on the first frame.
    {
        Search none;
        ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&none));
        ::GetUpdateRect(::GetDesktopWindow(), nullptr, FALSE);
    }
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "window-paint-bench-win32: cannot start the window (error %lu)\n",
                     ::GetLastError());
        return 1;
    }
    const auto elapsedMs = [&] {
        ::QueryPerformanceCounter(&now);
        return (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
    };

    // Until the window first waits for input, it is still starting or
    // reading: waited for without polling, which would take a core from it.
    ::WaitForInputIdle(process.hProcess, kGiveUpMs);

    Search search;
    search.processId = process.dwProcessId;
    long long rows = 0;
    long long paintedMs = -1;
    while (elapsedMs() < kGiveUpMs && ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        if (!search.dialog)
            ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
        HWND list = search.dialog ? ::GetDlgItem(search.dialog, kLogbookList) : nullptr;
        // Visible with no region left to paint: the window has painted it
        // since it was shown, with the rows it holds.
        if (list && ::IsWindowVisible(list) && !::GetUpdateRect(list, nullptr, FALSE)) {
            const long long shownMs = elapsedMs();
            rows = RowCount(list);
            if (rows > 0) {
                paintedMs = shownMs;
                break;
            }
        }
        ::Sleep(1);
    }
    if (search.dialog)
        ::PostMessageW(search.dialog, WM_COMMAND, IDCANCEL, 0);
    if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (paintedMs < 0) {
        std::fputs("window-paint-bench-win32: the logbook list never painted with rows\n", stderr);
        return 1;
    }
    std::printf("first-paint-ms %lld\nrows %lld\n", paintedMs, rows);
    return 0;
}
