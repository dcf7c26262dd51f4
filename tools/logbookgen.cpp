// logbook-gen: writes a realistic logbook of N flights from a seed, as FSX's
// logbook.bin or X-Plane's pilot logbook.
#include "logbookwriter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace {

// Prints help and returns exit status 2. It is reached by an unknown option, an option missing its
// value, a second output name, a missing output or an unknown format.
int Usage() {
    std::fputs(
        "usage: logbook-gen [--format fsx|xplane] [--flights N] [--seed S] [--portable]\n"
        "                   [--no-other-records] [--unique-titles] [--hours-scale F] OUTPUT\n"
        "  --portable  only flights every format holds alike (tenths of hours, one\n"
        "              landing at the arrival, no comment)\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    quill::testing::GeneratorOptions options;
    const char* output = nullptr;
    std::string format = "fsx";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value consumes the next argument only if one exists. Otherwise it
        // falls through to Usage. A value that is not a number parses as 0.
        if (arg == "--flights" && i + 1 < argc)
            options.flights = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc)
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--format" && i + 1 < argc)
            format = argv[++i];
        else if (arg == "--portable")
            options.portable = true;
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
    if (!output || (format != "fsx" && format != "xplane"))
        return Usage();
    try {
        quill::testing::LogbookWriter writer;
        // The xplane format writes the generated flights as text with LF line ends, without
        // records of other types. The fsx format writes binary records through GenerateLogbook.
        if (format == "xplane")
            writer.Raw(quill::testing::XPlaneLogbookText(quill::testing::GenerateFlights(options),
                                                         false, options.portable));
        else
            quill::testing::GenerateLogbook(writer, options);
        writer.Save(output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "logbook-gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
