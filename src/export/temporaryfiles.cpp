#include "temporaryfiles.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#ifdef _WIN32
#include "windowsfile.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>
#endif

namespace quill {

namespace {

// On Windows the whole path, in the form that takes long paths; elsewhere
// the name in its folder.
#ifdef _WIN32
using NameChar = wchar_t;
constexpr std::size_t kNameChars = 32768;
#else
using NameChar = char;
constexpr std::size_t kNameChars = NAME_MAX + 1;
#endif

enum SlotState : int { kFree, kFilling, kInUse };

struct Slot {
    std::atomic<int> state{kFree};
    int folder = -1;
    NameChar name[kNameChars];
};

constexpr std::size_t kSlots = 8;
std::array<Slot, kSlots> slots;

// EndingDeferred and the ending handlers meet here: a handler marks the
// process as ending, then waits until no deferral is under way; a deferral
// that starts once the process is ending waits for its end instead.
std::atomic<int> deferrals{0};
std::atomic<bool> ending{false};

// Async-signal-safe: atomics and nanosleep (Sleep on Windows).
void WaitForDeferrals() {
    ending.store(true);
    while (deferrals.load() > 0) {
#ifdef _WIN32
        ::Sleep(1);
#else
        const timespec millisecond{0, 1000000};
        ::nanosleep(&millisecond, nullptr);
#endif
    }
}

// Async-signal-safe: atomic loads and unlink only.
void RemoveAll() {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kInUse)
            continue;
#ifdef _WIN32
        ::DeleteFileW(slot.name);
#else
        ::unlinkat(slot.folder, slot.name, 0);
#endif
    }
}

std::terminate_handler previousTerminate = nullptr;

void OnTerminate() {
    RemoveAll();
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

#ifdef _WIN32
// Runs on a thread of its own while the export goes on, once no temporary
// file is being made or put in place: every file it may find is then known
// to it. The files are open with FILE_SHARE_DELETE, so they go when the
// process ends right after (they are marked for deletion besides). Ctrl+C
// and Ctrl+Break end it at once with the status Windows gives them (Wine's
// own handling would exit with 0, success); the other events end it when
// the handler returns.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        WaitForDeferrals();
        RemoveAll();
        ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        WaitForDeferrals();
        RemoveAll();
        break;
    default:
        break;
    }
    return FALSE;
}
#else
// On the thread in a deferral the signal waits, blocked; on another it
// waits here.
extern "C" void OnEndingSignal(int signalNumber) {
    const int savedErrno = errno;
    WaitForDeferrals();
    RemoveAll();
    // SA_RESETHAND has put the default action back: raised again, the signal
    // ends the process once this handler returns, with its usual status.
    ::raise(signalNumber);
    errno = savedErrno;
}

void HandleIfDefault(int signalNumber) {
    struct sigaction current {};
    if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signalNumber, &action, nullptr);
}

void IgnoreIfDefault(int signalNumber) {
    struct sigaction current {};
    if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(signalNumber, SIG_IGN);
}
#endif

} // namespace

int RememberTemporaryFile(const native::Folder& folder, const std::filesystem::path& file) {
#ifdef _WIN32
    const std::wstring name = LongPath(folder.path / file);
    const int folderHandle = -1;
#else
    const std::string& name = file.native();
    const int folderHandle = folder.fd;
#endif
    if (name.size() >= kNameChars)
        return -1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling))
            continue;
        slots[i].folder = folderHandle;
        std::memcpy(slots[i].name, name.c_str(), (name.size() + 1) * sizeof(NameChar));
        slots[i].state.store(kInUse, std::memory_order_release);
        return static_cast<int>(i);
    }
    return -1;
}

void ForgetTemporaryFile(int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < kSlots)
        slots[static_cast<std::size_t>(slot)].state.store(kFree, std::memory_order_release);
}

EndingDeferred::EndingDeferred() {
#ifndef _WIN32
    sigset_t endingSignals;
    sigemptyset(&endingSignals);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&endingSignals, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &endingSignals, &m_previous);
#endif
    deferrals.fetch_add(1);
    if (!ending.load())
        return;
    // A handler is on its way to end the process: it is not kept waiting.
    deferrals.fetch_sub(1);
    for (;;) {
#ifdef _WIN32
        ::Sleep(INFINITE);
#else
        ::pause();
#endif
    }
}

EndingDeferred::~EndingDeferred() {
    // Before the signals come through, or their handler would wait for
    // this very deferral.
    deferrals.fetch_sub(1);
#ifndef _WIN32
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
#endif
}

void InstallTemporaryFileCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousTerminate = std::set_terminate(OnTerminate);
#ifdef _WIN32
        ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            HandleIfDefault(signalNumber);
        IgnoreIfDefault(SIGXFSZ);
#endif
    });
}

} // namespace quill
