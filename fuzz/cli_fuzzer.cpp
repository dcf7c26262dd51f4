// libFuzzer target: quillmere-cli's argument handling, one argument per line
// of the input, run in a sandbox folder of fixture files.
#include "clicheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const quill::hostile::CliSandbox sandbox;
    const std::string broken = quill::hostile::CheckCliArguments({data, size}, sandbox);
    if (!broken.empty()) {
        std::fprintf(stderr, "broken invariant: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
