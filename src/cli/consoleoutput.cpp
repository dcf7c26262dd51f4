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
    : handle_(::GetStdHandle(standardHandle)) {
    DWORD mode = 0;
    console_ = ::GetConsoleMode(handle_, &mode) != 0;
}

ConsoleOutput::~ConsoleOutput() {
    Flush();
}

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    pending_ += traits_type::to_char_type(c);
    if (pending_.size() >= kFlushBytes && !Flush())
        return traits_type::eof();
    return c;
}

std::streamsize ConsoleOutput::xsputn(const char* data, std::streamsize count) {
    pending_.append(data, static_cast<std::size_t>(count));
    if (pending_.size() >= kFlushBytes && !Flush())
        return 0;
    return count;
}

int ConsoleOutput::sync() {
    return Flush() ? 0 : -1;
}

bool ConsoleOutput::Flush() {
    if (failed_)
        return false;
    if (pending_.empty())
        return true;
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
        pending_.clear(); // no such stream: a program started without one
        return true;
    }
    if (!console_) {
        // Checked before every write: the logbook may have been moved over
        // this file, or this file over the logbook's path, since the last.
        if (IsInputFileHandle(handle_)) {
            failed_ = true;
            error_ = "Is the logbook being read";
            pending_.clear();
            return false;
        }
        failed_ = !WriteAll(handle_, pending_.data(), pending_.size());
        pending_.clear();
    } else {
        const std::size_t whole = WholeCharacters(pending_);
        failed_ = !WriteConsoleText(handle_, pending_.substr(0, whole));
        pending_.erase(0, whole);
    }
    if (failed_)
        error_ = WindowsErrorText(::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT);
    return !failed_;
}

} // namespace quill
