// logbook-gen: writes a realistic logbook.bin of N flights from a seed.
#include "logbookwriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace {

int Usage() {
    std::fputs(
        "usage: logbook-gen [--flights N] [--seed S] [--no-other-records] [--unique-titles]\n"
        "                   [--hours-scale F] OUTPUT\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    quill::testing::GeneratorOptions options;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--flights" && i + 1 < argc)
            options.flights = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc)
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--no-other-records")
            options.otherRecords = false;
        else if (arg == "--unique-titles")
            options.uniqueTitles = true;
        else if (arg == "--hours-scale" && i + 1 < argc)
            options.hoursScale = std::strtof(argv[++i], nullptr);
        else if (!arg.empty() && arg[0] != '-' && !output)
            output = argv[i];
        else
            return Usage();
    }
    if (!output)
        return Usage();
    try {
        quill::testing::LogbookWriter writer;
        quill::testing::GenerateLogbook(writer, options);
        writer.Save(output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "logbook-gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
