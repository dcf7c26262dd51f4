#pragma once

#include "cli/cliapp.h"

#include <sstream>
#include <string>
#include <vector>

namespace quill::testing {

// What one run of quillmere-cli gave: its exit status and both streams.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun Cli(const std::vector<std::string>& args, const LogbookFinder& findLogbook = {}) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err, findLogbook);
    return {status, out.str(), err.str()};
}

} // namespace quill::testing
