#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quill {

// What the window program's command line asks for. Both windows parse it
// the same way before they show anything: --help and --version need no
// display.
struct WindowArguments {
    enum class Action {
        Run,     // show the window, on `logbook` when one is given
        Help,    // the usage, then end
        Version, // the program's name and version, then end
        Misused, // `problem` and the usage, then end with status 2
    };
    Action action = Action::Run;
    std::optional<std::string> logbook; // as given (UTF-8), relative or not
    std::string problem;                // what was wrong, for Misused
};

// The arguments after the program's name. "--" ends the options, so a
// logbook whose name starts with "-" can be given after it.
WindowArguments ParseWindowArguments(std::span<const std::string> arguments);

// The usage, --help's text, for the program named `program`.
std::string WindowUsage(std::string_view program);
// --version's line: the program's name and version.
std::string WindowVersion(std::string_view program);

} // namespace quill
