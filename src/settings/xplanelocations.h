#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace quill {

struct LocationEnvironment;

// X-Plane's installations on this machine, newest version first: each folder
// listed in x-plane_install_12.txt, _11 and _10 (one absolute folder a line)
// that still exists, then "X-Plane 12" and "X-Plane 11" in every Steam
// library. `searched`, when given, receives each list file that does not
// exist and each Steam folder looked for.
std::vector<std::filesystem::path>
XPlaneInstallations(const LocationEnvironment& environment,
                    std::vector<std::filesystem::path>* searched);

// The pilot's logbook of an installation: Output/logbooks/X-Plane Pilot.txt,
// else the X-Plane logbook in that folder written last.
std::optional<std::filesystem::path> XPlaneLogbookIn(const std::filesystem::path& installation,
                                                     std::vector<std::filesystem::path>* searched);

} // namespace quill
