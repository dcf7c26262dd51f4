#pragma once

namespace quill {

// The program: where its settings live, and its one window, run modally.
class CQuillmereApp {
public:
    // Names the settings' place ("Kelvane" and the executable's base name)
    // before anything reads a setting, then runs the main window until it
    // closes. Returns false: the program ends with its window.
    bool InitInstance();
};

} // namespace quill
