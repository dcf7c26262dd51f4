#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quill {

// Finds the logbook when none is named; `searched` receives the places looked in.
using LogbookFinder = std::function<std::optional<std::filesystem::path>(
    std::vector<std::filesystem::path>* searched)>;

// quillmere-cli: the four tables and their exports without a window.
// Returns the exit status: 0 success, 1 a logbook or output that failed (also
// none found), 2 a usage error. Without `findLogbook` a logbook must be named.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const LogbookFinder& findLogbook = {});

} // namespace quill
