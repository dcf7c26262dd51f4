#include "temporaryfiles.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quill {

namespace {

#ifdef _WIN32
using NameChar = wchar_t;
constexpr std::size_t kNameChars = 32768;
#else
using NameChar = char;
constexpr std::size_t kNameChars = PATH_MAX;
#endif

enum SlotState : int { kFree, kFilling, kInUse };

struct Slot {
    std::atomic<int> state{kFree};
    NameChar name[kNameChars];
};

constexpr std::size_t kSlots = 8;
std::array<Slot, kSlots> slots;

// Async-signal-safe: atomic loads and unlink only.
void RemoveAll() {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kInUse)
            continue;
#ifdef _WIN32
        ::_wunlink(slot.name);
#else
        ::unlink(slot.name);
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

#ifndef _WIN32
extern "C" void OnEndingSignal(int signalNumber) {
    const int savedErrno = errno;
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

int RememberTemporaryFile(const std::filesystem::path& path) {
    const std::filesystem::path absolute =
        path.is_absolute() ? path : std::filesystem::absolute(path);
    const auto& name = absolute.native();
    if (name.size() >= kNameChars)
        return -1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling))
            continue;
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

void InstallTemporaryFileCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousTerminate = std::set_terminate(OnTerminate);
#ifndef _WIN32
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            HandleIfDefault(signalNumber);
        IgnoreIfDefault(SIGXFSZ);
#endif
    });
}

} // namespace quill
