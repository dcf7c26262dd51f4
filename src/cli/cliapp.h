#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quill {

// quillmere-cli: the four tables and their exports without a window.
// Returns the exit status: 0 success, 1 a logbook or output that failed,
// 2 a usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quill
