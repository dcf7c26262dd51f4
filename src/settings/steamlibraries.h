#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace quill {

// The library folders that Steam's libraryfolders.vdf lists, in file order: the
// "path" entries of the current format and the numbered entries of the old one.
// Malformed text yields the folders read before the fault.
std::vector<std::filesystem::path> ParseSteamLibraryFolders(std::string_view vdf);

// Every Steam library on the machine: each root that exists, then the libraries
// its libraryfolders.vdf lists, each folder once (a root is often a symbolic link
// to another).
std::vector<std::filesystem::path>
SteamLibraries(const std::vector<std::filesystem::path>& steamRoots);

} // namespace quill
