#pragma once

#include <cstddef>
#include <memory_resource>

namespace quill {

// Asks the system to back a buffer not yet written with huge pages, where
// it leaves that to the program (Linux's transparent huge pages in their
// usual "madvise" mode); the 2 MB pages that lie wholly inside the buffer
// are concerned. A table of a million entries read at random then misses
// the processor's cache of page addresses far less, and is faulted in 2 MB
// at a time rather than 4 KB. Elsewhere, and for a buffer smaller than one
// such page, it does nothing. Only a hint: what is in the buffer stays the
// same either way.
void AdviseHugePages(void* data, std::size_t bytes);

// Memory from new and delete, each block of several megabytes advised as
// above: for the texts of a million distinct keys.
std::pmr::memory_resource* HugePageResource();

} // namespace quill
