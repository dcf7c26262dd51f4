#pragma once

#include <streambuf>
#include <string>

namespace quill {

// Standard output or error of quillmere-cli.exe. The program writes UTF-8; a
// console shows it as UTF-16 through WriteConsoleW, whatever its code page,
// and anything else (a file, a pipe) receives the UTF-8 bytes unchanged, CR
// LF included.
class ConsoleOutput : public std::streambuf {
public:
    // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
    explicit ConsoleOutput(unsigned long standardHandle);
    ~ConsoleOutput() override;
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // Why a write failed ("" while none has): the stream's state alone cannot
    // tell a full disk from a closed pipe.
    const std::string& Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

private:
    bool Flush();

    void* m_handle;
    bool m_console;
    bool m_failed = false;
    std::string m_error;
    std::string m_pending;
};

} // namespace quill
