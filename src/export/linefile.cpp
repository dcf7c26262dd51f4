#include "linefile.h"

namespace quill {

DelimitedLineFile::DelimitedLineFile(const std::filesystem::path& path, const TextTable& list,
                                     char separator, Quoting quoting)
    : lines_([this](std::string_view text) {
          if (ok_ && !text.empty())
              ok_ = file_.Write(text);
      }) {
    ok_ = list.ColumnCount() != 0 && file_.Open(path);
    if (ok_)
        lines_.Append(DelimitedTitles(list, separator, quoting));
}

void DelimitedLineFile::AddLine(std::string_view line) {
    if (!ok_)
        return;
    lines_.Append(line);
    lines_.FlushWhenFull();
}

bool DelimitedLineFile::Finish(std::string* error) {
    lines_.Flush();
    const bool written = ok_ && file_.Commit();
    if (!written && error)
        *error = file_.Error();
    ok_ = false;
    return written;
}

} // namespace quill
