#pragma once

#include "core/result.h"

#include <filesystem>
#include <string>

namespace quill {

// The Windows side of AtomicFile.

// Whether an error of creating a file (CREATE_NEW) says that a file of that
// name is in the way.
bool IsFileExistsError(unsigned long error);

// Renames `from` to `to`; with replace an older file there is replaced in
// one step. A file another program holds open (either) fails as such, not
// as a refused access. The failure names `to` when it replaces, `from`
// when it only moves a file aside.
Result RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);

// The path absolute, and with the \\?\ prefix when it is MAX_PATH
// characters or more, so that it reaches the system whole.
std::wstring LongPath(const std::filesystem::path& path);

// A short English text for an error code, in the words strerror uses on
// Linux where one exists, so a message reads the same on both systems.
std::string WindowsErrorText(unsigned long error);

} // namespace quill
