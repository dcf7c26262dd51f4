#pragma once

#include <streambuf>
#include <string>

namespace quill {

// Standard output on POSIX systems as a stream buffer whose every write is checked: the first
// failure is kept (errno's text), and the stream then reports bad. Before
// each write it refuses a standard output that is a file this process read
// or the file now at the logbook's path (quillmere-cli ... >> logbook.bin).
class StandardOutputBuffer : public std::streambuf {
public:
    StandardOutputBuffer();
    StandardOutputBuffer(const StandardOutputBuffer&) = delete;
    StandardOutputBuffer& operator=(const StandardOutputBuffer&) = delete;
    ~StandardOutputBuffer() override;

    // Why a write failed, empty while none has.
    const std::string& Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    bool WriteOut(const char* bytes, std::size_t count);

    char m_buffer[1 << 16];
    bool m_checked = false;
    bool m_regularFile = false;
    std::string m_error;
};

} // namespace quill
