/*
 * Lets process-level tests stop or fail the program at a named step: each TestStep call reads
 * QUILLMERE_TEST_STEP afresh, and only when the text after its first space equals the step does
 * the action before it run, a throw of std::bad_alloc or a pause announced on stderr.
 */
#include "teststep.h"

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quill {

namespace {

constexpr std::chrono::seconds kPause{5};

void SayPaused(std::string_view step) {
#ifdef _WIN32
    const unsigned long process = ::GetCurrentProcessId();
#else
    const long process = static_cast<long>(::getpid());
#endif
    const std::string line = "quillmere: paused at " + std::string(step) + " (process " +
                             std::to_string(process) + ")\n";
#ifdef _WIN32
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                &written, nullptr);
#else
    // One unbuffered write to descriptor 2, so the line is out before the sleep, even if the
    // process is ended during it.
    [[maybe_unused]] const ssize_t written = ::write(2, line.data(), line.size());
#endif
}

} // namespace

void TestStep(std::string_view step) {
    const char* asked = std::getenv("QUILLMERE_TEST_STEP");
    if (!asked)
        return;
    const std::string_view hook(asked);
    // Only the first space splits: "pause opened log.csv" gives action "pause" and step "opened
    // log.csv", so steps may hold spaces.
    const std::size_t space = hook.find(' ');
    if (space == std::string_view::npos || hook.substr(space + 1) != step)
        return;
    const std::string_view action = hook.substr(0, space);
    if (action == "throw")
        throw std::bad_alloc();
    // Any other action does nothing.
    if (action == "pause") {
        SayPaused(step);
        std::this_thread::sleep_for(kPause);
    }
}

} // namespace quill
