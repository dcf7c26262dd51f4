#include "cliapp.h"

#include <iostream>

#ifdef QUILL_CLI_FINDS_LOGBOOK
#include "settings/logbooklocation.h"
#include "settings/qtsettingsstore.h"

#include <QtGlobal>
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // CR LF of the export, unchanged
#endif
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    quill::LogbookFinder findLogbook;
#ifdef QUILL_CLI_FINDS_LOGBOOK
    // Qt's own notices (such as a missing XDG_RUNTIME_DIR) are not the tool's
    // to print: stderr carries only what went wrong with the command.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The window's settings, never written from here: the command line reads the
    // logbook the window last opened but leaves remembering to the window.
    quill::QtSettingsStore windowSettings(quill::kSettingsOrganization,
                                          quill::kWindowApplicationName);
    findLogbook = [&](std::vector<std::filesystem::path>* searched) {
        return quill::FindLogbookWithoutDialog(windowSettings,
                                               quill::LocationEnvironment::FromSystem(), searched);
    };
#endif
    const int status = quill::RunCli(args, std::cout, std::cerr, findLogbook);
    std::cout.flush();
    return status;
}
