// Quillmere.exe: the common controls, the settings under the registry key of
// the maker and the executable's base name, and the main window run modally.
// The program ends when the window closes.
#include "quillmeredlg.h"
#include "registrysettingsstore.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    ::InitCommonControlsEx(&controls);
    // A copy under another name keeps settings of its own.
    quill::RegistrySettingsStore settings(L"Kelvane", quill::ExecutableBaseName());
    quill::CQuillmereDlg dialog(settings, quill::LocationEnvironment::FromSystem());
    dialog.DoModal(instance);
    return 0;
}
