#pragma once

#include "core/texttable.h"

#include <cstddef>
#include <filesystem>

namespace quill::bench {

// A generated logbook.bin of the given number of flights in the temporary
// folder, made once per size and process and removed at exit.
const std::filesystem::path& LogbookOfFlights(std::size_t flights);

// A planes or airports list of the given number of rows in random order, as
// the loading pass would fill it from a large and varied logbook.
TextTable PlanesList(std::size_t rows, unsigned seed);
TextTable AirportsList(std::size_t rows, unsigned seed);

} // namespace quill::bench
