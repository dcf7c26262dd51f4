#include "cli/cliapp.h"
#include "settings/logbooklocation.h"

#include <iostream>
#include <memory>

#ifdef _WIN32
#include "cli/consoleoutput.h"
#include "win32/registrysettingsstore.h"
#include "win32/widetext.h"
#include "win32/windowsheaders.h"
#else
#include "settings/qt/qtsettingsstore.h"

#include <QtGlobal>
#endif

namespace {

// Without a LOGBOOK operand the tool looks where the window does. The
// window's settings are only read: remembering is left to the window.
quill::LogbookFinder WindowLogbookFinder() {
#ifdef _WIN32
    auto windowSettings = std::make_shared<quill::RegistrySettingsStore>(
        L"Kelvane", L"Quillmere", quill::RegistrySettingsStore::Access::ReadOnly);
#else
    // Qt's own notices (such as a missing XDG_RUNTIME_DIR) are not the tool's
    // to print: stderr carries only what went wrong with the command.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    auto windowSettings = std::make_shared<quill::QtSettingsStore>(quill::kSettingsOrganization,
                                                                   quill::kWindowApplicationName);
#endif
    return [windowSettings](std::vector<std::filesystem::path>* searched) {
        return quill::FindLogbookWithoutDialog(*windowSettings,
                                               quill::LocationEnvironment::FromSystem(), searched);
    };
}

} // namespace

#ifdef _WIN32
// Arguments in UTF-16, so that every file name arrives whole whatever the
// system's ANSI code page.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(quill::WideToUtf8(argv[i]));
    quill::ConsoleOutput outBuffer(STD_OUTPUT_HANDLE), errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer), err(&errBuffer);
    const int status = quill::RunCli(args, out, err, WindowLogbookFinder());
    out.flush();
    err.flush();
    return status;
}
#else
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = quill::RunCli(args, std::cout, std::cerr, WindowLogbookFinder());
    std::cout.flush();
    return status;
}
#endif
