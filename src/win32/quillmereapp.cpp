// Quillmere.exe: the common controls, the settings under the registry key of
// the maker and the executable's base name, and the main window run modally,
// on the logbook the command line names, if any. The program ends when the
// window closes. It has no console: --help, --version and a usage error show
// the usage in a message box.
#include "core/pathtext.h"
#include "core/result.h"
#include "core/teststep.h"
#include "quillmeredlg.h"
#include "settings/win32/registrysettingsstore.h"
#include "settings/win32/widetext.h"
#include "window/windowarguments.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments() {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words && i < count; ++i)
        arguments.push_back(quill::WideToUtf8(words[i]));
    ::LocalFree(words);
    return arguments;
}

// The program's own file name, as the usage names it.
std::string ProgramName() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    const std::string name = quill::PathToUtf8(std::filesystem::path(path).filename());
    return name.empty() ? "Quillmere.exe" : name;
}

int ShowInBox(const std::string& text, UINT icon, int status) {
    ::MessageBoxW(nullptr, quill::Utf8ToWide(text).c_str(), L"Quillmere", MB_OK | icon);
    return status;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const quill::WindowArguments parsed = quill::ParseWindowArguments(CommandLineArguments());
    switch (parsed.action) {
    case quill::WindowArguments::Action::Help:
        return ShowInBox(quill::WindowUsage(ProgramName()), MB_ICONINFORMATION, 0);
    case quill::WindowArguments::Action::Version:
        return ShowInBox(quill::WindowVersion(ProgramName()), MB_ICONINFORMATION, 0);
    case quill::WindowArguments::Action::Misused:
        return ShowInBox(parsed.problem + "\n\n" + quill::WindowUsage(ProgramName()), MB_ICONERROR,
                         2);
    case quill::WindowArguments::Action::Run:
        break;
    }
    // The window's handlers say their own failures in a box; what else
    // throws ends the program here, in one line on standard error (where a
    // console or a redirect has one) and without a window.
    try {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_WIN95_CLASSES;
        ::InitCommonControlsEx(&controls);
        quill::TestStep("start");
        // A copy under another name keeps settings of its own.
        quill::RegistrySettingsStore settings(L"Kelvane", quill::ExecutableBaseName());
        std::optional<std::filesystem::path> logbook;
        if (parsed.logbook)
            logbook = quill::PathFromUtf8(*parsed.logbook);
        quill::CQuillmereDlg dialog(settings, quill::LocationEnvironment::FromSystem(), logbook);
        dialog.DoModal(instance);
    } catch (...) {
        const std::string line = ProgramName() + ": " + quill::CurrentExceptionReason() + "\n";
        DWORD written = 0;
        ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                    &written, nullptr);
        return 1;
    }
    return 0;
}
