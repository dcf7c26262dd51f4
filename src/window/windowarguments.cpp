/*
 * Parses the window program's command line into one action and at most one logbook, and formats
 * the help and version texts. Arguments are read in order; the first one that ends the program,
 * such as --help, --version, an unknown option or a second logbook, returns at once and the rest
 * are ignored.
 */
#include "windowarguments.h"

#include "quillversion.h"

namespace quill {

WindowArguments ParseWindowArguments(std::span<const std::string> arguments) {
    WindowArguments parsed;
    // What ends the program carries nothing else.
    const auto ending = [](WindowArguments::Action action, std::string problem = {}) {
        WindowArguments result;
        result.action = action;
        result.problem = std::move(problem);
        return result;
    };
    const auto misused = [&ending](std::string problem) {
        return ending(WindowArguments::Action::Misused, std::move(problem));
    };
    // Cleared by "--": after it every argument, even "-h" or "--version", is taken as a logbook
    // name.
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            return ending(WindowArguments::Action::Help);
        } else if (options && argument == "--version") {
            return ending(WindowArguments::Action::Version);
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return misused("unknown option " + argument);
        } else if (parsed.logbook) {
            return misused("one LOGBOOK only, not also " + argument);
        } else if (argument.empty()) {
            return misused("an empty LOGBOOK");
        } else {
            parsed.logbook = argument;
        }
    }
    return parsed;
}

std::string WindowUsage(std::string_view program) {
    const std::string name(program);
    // The second line's seven-space indent matches the width of "usage: ", so the two forms line
    // up.
    return "usage: " + name +
           " [LOGBOOK]\n"
           "       " +
           name +
           " --help | --version\n"
           "\n"
           "Shows a pilot logbook, Flight Simulator X's (logbook.bin) or X-Plane's\n"
           "(X-Plane Pilot.txt), in a window: every flight with a totals row,\n"
           "statistics, hours per plane, landings and take-offs per airport. LOGBOOK is opened and "
           "remembered, as Open Logbook\n"
           "does; without it the window shows the logbook it remembers, or looks for\n"
           "one. The logbook is only read, never written.\n"
           "\n"
           "  -h, --help     show this help and end\n"
           "  --version      show the version and end\n";
}

std::string WindowVersion(std::string_view program) {
    return std::string(program) + " " QUILL_VERSION "\n";
}

} // namespace quill
