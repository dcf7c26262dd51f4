#pragma once

#include <filesystem>
#include <optional>

namespace quill {

// The program: where its settings live, and its one window, run modally.
class CQuillmereApp {
public:
    // Names the settings' place ("Kelvane" and the executable's base name)
    // before anything reads a setting, then runs the main window until it
    // closes, on `logbook` when the command line named one. Returns false:
    // the program ends with its window.
    bool InitInstance(const std::optional<std::filesystem::path>& logbook = std::nullopt);
};

} // namespace quill
