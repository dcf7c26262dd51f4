#include "app/quillmereapp.h"
#include "core/pathtext.h"
#include "core/result.h"
#include "core/teststep.h"
#include "window/windowarguments.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Read before Qt starts: --help and --version need no display.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const quill::WindowArguments parsed = quill::ParseWindowArguments(arguments);
    const std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "quillmere";
    switch (parsed.action) {
    case quill::WindowArguments::Action::Help:
        std::fputs(quill::WindowUsage(program).c_str(), stdout);
        return 0;
    case quill::WindowArguments::Action::Version:
        std::fputs(quill::WindowVersion(program).c_str(), stdout);
        return 0;
    case quill::WindowArguments::Action::Misused:
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.problem.c_str(),
                     quill::WindowUsage(program).c_str());
        return 2;
    case quill::WindowArguments::Action::Run:
        break;
    }
    // The window's commands say their own failures in a box; what else
    // throws ends the program here, in one line and without a window.
    try {
        QApplication application(argc, argv);
        quill::TestStep("start");
        quill::CQuillmereApp app;
        std::optional<std::filesystem::path> logbook;
        if (parsed.logbook)
            logbook = quill::PathFromUtf8(*parsed.logbook);
        app.InitInstance(logbook);
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), quill::CurrentExceptionReason().c_str());
        return 1;
    }
    return 0;
}
