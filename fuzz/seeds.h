#pragma once

#include <string>
#include <vector>

namespace quill::hostile {

struct Seed {
    std::string name;
    std::string bytes;
};

// Three flights in two planes with landings and comments, and a record of
// another type between them: the logbook the command-line runs read.
std::string SmallLogbook();

// Starting inputs of the fuzz targets, made with the logbook writer: whole
// logbooks, and the damaged ones the reader's tests use.
std::vector<Seed> LogbookSeeds();
// Argument lines for the command-line tool, one argument per line.
std::vector<Seed> CliSeeds();

} // namespace quill::hostile
