#include "cli/cliapp.h"
#include "core/result.h"
#include "export/temporaryfiles.h"
#include "settings/logbooklocation.h"

#include <iostream>
#include <memory>
#include <new>
#include <string_view>

#ifdef _WIN32
#include "cli/consoleoutput.h"
#include "settings/win32/registrysettingsstore.h"
#include "settings/win32/widetext.h"
#include "settings/win32/windowsheaders.h"
#else
#include "cli/standardoutput.h"
#include "settings/qt/qtsettingsstore.h"

#include <QtGlobal>
#include <unistd.h>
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

void WriteToStandardError(std::string_view text) {
#ifdef _WIN32
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                &written, nullptr);
#else
    [[maybe_unused]] const ssize_t ignored = ::write(2, text.data(), text.size());
#endif
}

// Without allocating: what is left to do when memory has run out. The
// exports' temporary files went with the unwinding.
int OutOfMemory() {
    WriteToStandardError("quillmere-cli: out of memory\n");
    return 1;
}

// Anything else the work threw, in one line. The exports' files are as the
// unwinding left them: temporary files removed, older files in place.
int StoppedByException() {
    WriteToStandardError("quillmere-cli: " + quill::CurrentExceptionReason() + "\n");
    return 1;
}

} // namespace

#ifdef _WIN32
// Arguments in UTF-16, so that every file name arrives whole whatever the
// system's ANSI code page.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(quill::WideToUtf8(argv[i]));
    quill::InstallTemporaryFileCleanup();
    quill::ConsoleOutput outBuffer(STD_OUTPUT_HANDLE), errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer), err(&errBuffer);
    int status = 1;
    try {
        status = quill::RunCli(args, out, err, WindowLogbookFinder());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    } catch (...) {
        return StoppedByException();
    }
    out.flush();
    if (!outBuffer.Error().empty()) {
        err << "quillmere-cli: cannot write standard output: " << outBuffer.Error() << '\n';
        err.flush();
        return 1;
    }
    err.flush();
    return status;
}
#else
// Standard output is checked as every export file is: one that cannot be
// written (a full disk, /dev/full, a closed pipe while SIGPIPE is ignored)
// gives exit status 1 and one line on stderr. By default a closed pipe ends
// the program by SIGPIPE, as it does every filter.
int main(int argc, char** argv) {
    // A signal that ends the program removes the temporary files of exports
    // under way; a file size limit is an ordinary write error.
    quill::InstallTemporaryFileCleanup();
    std::ios::sync_with_stdio(false);
    int status = 1;
    quill::StandardOutputBuffer outBuffer;
    std::ostream out(&outBuffer);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        status = quill::RunCli(args, out, std::cerr, WindowLogbookFinder());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    } catch (...) {
        return StoppedByException();
    }
    out.flush();
    if (!outBuffer.Error().empty()) {
        std::cerr << "quillmere-cli: cannot write standard output: " << outBuffer.Error() << '\n';
        return 1;
    }
    return status;
}
#endif
