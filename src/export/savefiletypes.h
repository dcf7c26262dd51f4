#pragma once

#include <string_view>

namespace quill {

// The file types the save dialog of a per-list export offers, the first
// chosen at the start. A name typed without an extension gets the extension
// of the type chosen, as native save dialogs do.
struct SaveFileType {
    const char* filter;    // the dialog's text for the type
    const char* pattern;   // the names it lists
    const char* extension; // added to a bare name
};

inline constexpr SaveFileType kSaveFileTypes[] = {
    {"CSV file (*.csv)", "*.csv", "csv"},
    {"Text File (*.txt)", "*.txt", "txt"},
};

// The extension of the type whose text is `filter`; the first type's when no
// type has that text.
constexpr std::string_view ExtensionOfFileType(std::string_view filter) {
    for (const SaveFileType& type : kSaveFileTypes)
        if (filter == type.filter)
            return type.extension;
    return kSaveFileTypes[0].extension;
}

} // namespace quill
