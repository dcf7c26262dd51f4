#pragma once

#include "core/result.h"

#include <filesystem>
#include <string>

namespace quill {

// The Windows side of AtomicFile.

// Whether an error of creating a file (CREATE_NEW) says that a file of that
// name is in the way.
bool IsFileExistsError(unsigned long error);

// Puts `from` in the place of `to`, replacing an older file in one step. A
// file another program holds open fails as such, not as a refused access.
Result ReplaceWithFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The path absolute, and with the \\?\ prefix when it is MAX_PATH
// characters or more, so that it reaches the system whole.
std::wstring LongPath(const std::filesystem::path& path);

// A short English text for an error code, in the words strerror uses on
// Linux where one exists, so a message reads the same on both systems.
std::string WindowsErrorText(unsigned long error);

} // namespace quill
