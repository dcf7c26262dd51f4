#pragma once

#include <cstddef>
#include <memory_resource>

namespace quill {

// Huge pages as Linux gives them on request (transparent huge pages in
// their usual "madvise" mode). A table of a million entries read at random
// then misses the processor's cache of page addresses far less, and a large
// buffer is faulted in 2 MB at a time rather than 4 KB; on this kind of
// virtual machine a fault costs some microseconds, a few hundred
// milliseconds for the 200 MB that a million distinct titles take. Only a
// hint: what a buffer holds is the same either way.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks for huge pages behind the whole such pages inside a buffer not yet
// written. On Windows it brings the buffer's pages in at once instead;
// elsewhere it does nothing.
void AdviseHugePages(void* data, std::size_t bytes);

// Memory from new and delete, each block of 4 MB or more on Linux taken in
// whole huge pages and advised as above: for the tables, arenas and sort
// keys that grow with the distinct texts of a logbook.
std::pmr::memory_resource* HugePageResource();

} // namespace quill
