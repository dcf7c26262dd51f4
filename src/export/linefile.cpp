#include "linefile.h"

namespace quill {

DelimitedLineFile::DelimitedLineFile(const std::filesystem::path& path, const TextTable& list,
                                     char separator, Quoting quoting)
    : lines_([this](std::string_view text) {
          if (written_ && !text.empty())
              written_ = file_.Write(text);
      }) {
    written_ = list.ColumnCount() != 0 ? file_.Open(path) : Failed(path, "The list has no columns");
    if (written_)
        lines_.Append(DelimitedTitles(list, separator, quoting));
}

void DelimitedLineFile::AddLine(std::string_view line) {
    if (!written_)
        return;
    lines_.Append(line);
    lines_.FlushWhenFull();
}

Result DelimitedLineFile::Finish() {
    lines_.Flush();
    if (written_)
        written_ = file_.Commit();
    return written_;
}

} // namespace quill
