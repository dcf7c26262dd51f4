/*
 * Streams delimited lines into an AtomicFile through a FlushBuffer whose callback writes each
 * piece while m_written still holds success. The constructor opens the file and queues the title
 * line; Finish or Ready then flush the rest before committing or readying the file.
 */
#include "linefile.h"

namespace quill {

DelimitedLineFile::DelimitedLineFile(const std::filesystem::path& path, const TextTable& list,
                                     char separator, Quoting quoting)
    : m_lines([this](std::string_view text) {
          if (m_written && !text.empty())
              m_written = m_file.Write(text);
      }) {
    m_written =
        list.ColumnCount() != 0 ? m_file.Open(path) : Failed(path, "The list has no columns");
    if (m_written)
        m_lines.Append(DelimitedTitles(list, separator, quoting));
}

Result DelimitedLineFile::Finish() {
    m_lines.Flush();
    if (m_written)
        m_written = m_file.Commit();
    return m_written;
}

Result DelimitedLineFile::Ready() {
    m_lines.Flush();
    if (m_written)
        m_written = m_file.Ready();
    return m_written;
}

} // namespace quill
