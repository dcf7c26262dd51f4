#include "inputfiles.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quill {

namespace {

std::mutex inputMutex;
std::vector<FileIdentity>& InputFiles() {
    static std::vector<FileIdentity> files;
    return files;
}

} // namespace

void RememberInputFile(FileIdentity identity) {
    const std::lock_guard lock(inputMutex);
    std::vector<FileIdentity>& files = InputFiles();
    if (std::find(files.begin(), files.end(), identity) == files.end())
        files.push_back(identity);
}

bool IsInputFile(FileIdentity identity) {
    const std::lock_guard lock(inputMutex);
    const std::vector<FileIdentity>& files = InputFiles();
    return std::find(files.begin(), files.end(), identity) != files.end();
}

} // namespace quill
