// libFuzzer target: any bytes as logbook.bin, through the reader, the four
// tables, sorting, the delimited export and the terminal layout.
#include "logbookcheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string broken = quill::hostile::CheckLogbookBytes({data, size});
    if (!broken.empty()) {
        std::fprintf(stderr, "broken invariant: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
