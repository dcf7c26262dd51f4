/*
 * Collects everything written to the stream and sends it to a standard output handle when 64 KiB
 * pile up, on sync and on destruction. If the handle is a console, the UTF-8 text becomes UTF-16
 * for WriteConsoleW, and a trailing partial character waits for the next flush. Any other handle
 * gets the raw bytes, unless IsInputFileHandle reports it. After one failure, every later flush
 * fails and m_error keeps its text.
 */
#include "consoleoutput.h"

#include "core/inputfiles.h"
#include "export/windowsfile.h"

#include <cstring>

#include <windows.h>

namespace quill {

namespace {

constexpr std::size_t kFlushBytes = 64 * 1024;

// The length of the longest prefix of `text` that ends on a whole UTF-8
// character, so a character split between two writes is shown whole.
std::size_t WholeCharacters(const std::string& text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        // Example: text ending E2 82 gives 0x82 at back 1, a continuation byte, then lead 0xE2 at
        // back 2, which needs 3 bytes. That is more than 2, so end is size minus 2. A final ASCII
        // byte needs 1 and keeps the whole size.
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (needed > back)
            end = text.size() - back;
        break;
    }
    return end;
}

bool WriteAll(HANDLE handle, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        // Caps each call at 1 GiB so the count fits a DWORD; short writes just loop on the rest.
        const DWORD chunk = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        if (!::WriteFile(handle, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool WriteConsoleText(HANDLE handle, const std::string& utf8) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    const wchar_t* at = wide.data();
    std::size_t left = wide.size();
    while (left > 0) {
        DWORD written = 0;
        // WriteConsoleW gets at most 8192 UTF-16 units per call; a short write resumes where it
        // stopped.
        const DWORD chunk = static_cast<DWORD>(left < 8192 ? left : 8192);
        if (!::WriteConsoleW(handle, at, chunk, &written, nullptr) || written == 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

ConsoleOutput::ConsoleOutput(unsigned long standardHandle)
    : m_handle(::GetStdHandle(standardHandle)) {
    DWORD mode = 0;
    // GetConsoleMode fails on a file or pipe, so redirected output takes the raw-byte path.
    m_console = ::GetConsoleMode(m_handle, &mode) != 0;
}

ConsoleOutput::~ConsoleOutput() {
    Flush();
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
    // An eof character is a flush request rather than data.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    m_pending += traits_type::to_char_type(c);
    if (m_pending.size() >= kFlushBytes && !Flush())
        return traits_type::eof();
    return c;
}

std::streamsize ConsoleOutput::xsputn(const char* data, std::streamsize count) {
    m_pending.append(data, static_cast<std::size_t>(count));
    if (m_pending.size() >= kFlushBytes && !Flush())
        return 0;
    return count;
}

int ConsoleOutput::sync() {
    return Flush() ? 0 : -1;
}

bool ConsoleOutput::Flush() {
    if (m_failed)
        return false;
    if (m_pending.empty())
        return true;
    if (m_handle == nullptr || m_handle == INVALID_HANDLE_VALUE) {
        m_pending.clear(); // no such stream: a program started without one
        return true;
    }
    if (!m_console) {
        // Checked before every write: the logbook may have been moved over
        // this file, or this file over the logbook's path, since the last.
        if (IsInputFileHandle(m_handle)) {
            m_failed = true;
            m_error = "Is the logbook being read";
            m_pending.clear();
            return false;
        }
        m_failed = !WriteAll(m_handle, m_pending.data(), m_pending.size());
        m_pending.clear();
    } else {
        const std::size_t whole = WholeCharacters(m_pending);
        m_failed = !WriteConsoleText(m_handle, m_pending.substr(0, whole));
        // Only the written prefix is removed, so an incomplete character's bytes stay pending.
        m_pending.erase(0, whole);
    }
    if (m_failed)
        m_error = WindowsErrorText(::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT);
    return !m_failed;
}

} // namespace quill
