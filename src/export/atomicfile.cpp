#include "atomicfile.h"

#include "temporaryfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace quill {

namespace {

constexpr std::uint64_t kWritebackBytes = std::uint64_t{8} << 20;
constexpr std::size_t kSuffixLength = 17; // ".partial." and eight hex digits
constexpr int kNameAttempts = 16;

// The longest start of name that fits in length units without cutting a
// character in two: a UTF-8 sequence, or a UTF-16 surrogate pair.
template <typename Text> Text CutName(const Text& name, std::size_t length) {
    if (name.size() <= length)
        return name;
    const auto continues = [](auto unit) {
        if constexpr (sizeof unit == 1)
            return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
        else
            return unit >= 0xDC00 && unit <= 0xDFFF;
    };
    while (length > 0 && continues(name[length]))
        --length;
    return name.substr(0, length);
}

} // namespace

std::filesystem::path AtomicFile::TemporaryBeside(const std::filesystem::path& target,
                                                  unsigned number) {
    char suffix[kSuffixLength + 1];
    std::snprintf(suffix, sizeof suffix, ".partial.%08x", number);
    std::filesystem::path temporary(
        CutName(target.filename().native(), native::MaxNameLength() - kSuffixLength));
    temporary += suffix;
    return target.parent_path() / temporary;
}

AtomicFile::~AtomicFile() {
    Discard();
}

Result AtomicFile::Fail(std::string reason) {
    if (result_)
        result_ = Failed(named_, std::move(reason));
    return result_;
}

void AtomicFile::Discard() {
    if (handle_ != native::NoHandle()) {
        native::Close(handle_);
        handle_ = native::NoHandle();
    }
    if (!temporaryName_.empty()) {
        native::Remove(folder_, temporaryName_);
        temporaryName_.clear();
    }
    // Forgotten before its folder is let go: a signal's removal uses it.
    ForgetTemporaryFile(cleanupSlot_);
    cleanupSlot_ = -1;
    folder_ = native::Folder();
}

Result AtomicFile::Open(const std::filesystem::path& target) {
    Discard();
    result_ = {};
    named_ = target;
    InstallTemporaryFileCleanup();
    if (std::string reason = native::FindTarget(target, folder_, targetName_, existing_);
        !reason.empty())
        return Fail(std::move(reason));
    std::random_device seed;
    std::minstd_rand numbers(seed());
    std::string reason;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path candidate =
            TemporaryBeside(targetName_, static_cast<unsigned>(numbers()));
        // Remembered before it exists, so that a signal between the two
        // still finds it.
        cleanupSlot_ = RememberTemporaryFile(folder_, candidate);
        bool taken = false;
        handle_ = native::CreatePrivate(folder_, candidate, taken, reason);
        if (handle_ != native::NoHandle()) {
            temporaryName_ = candidate;
            written_ = writtenBack_ = 0;
            return {};
        }
        ForgetTemporaryFile(cleanupSlot_);
        cleanupSlot_ = -1;
        if (!taken)
            break;
    }
    return Fail(reason);
}

Result AtomicFile::Write(std::string_view bytes) {
    if (handle_ == native::NoHandle())
        return Fail(std::strerror(EBADF));
    if (std::string reason = native::WriteAll(handle_, bytes); !reason.empty()) {
        Discard();
        return Fail(std::move(reason));
    }
    written_ += bytes.size();
    // Renaming over an existing file, some file systems (ext4) write the new
    // file's data to disk, all at once, and the sync before the rename waits
    // for all of it. Starting that writing as the file grows spreads it over
    // the time the file is written.
    if (existing_.exists && written_ - writtenBack_ >= kWritebackBytes) {
        native::StartWriteback(handle_, writtenBack_, written_ - writtenBack_);
        writtenBack_ = written_;
    }
    return {};
}

Result AtomicFile::Commit() {
    if (handle_ == native::NoHandle())
        return Fail(std::strerror(EBADF));
    std::string reason = native::Finish(handle_, existing_);
    std::string closed = native::Close(handle_);
    handle_ = native::NoHandle();
    if (reason.empty())
        reason = std::move(closed);
    // The target was no file being read when it was opened; it may have
    // become one since (a link made to the logbook meanwhile).
    if (reason.empty())
        reason = native::RefuseInputFile(folder_, targetName_);
    if (reason.empty())
        reason = native::Replace(folder_, temporaryName_, targetName_);
    if (!reason.empty()) {
        Discard();
        return Fail(std::move(reason));
    }
    temporaryName_.clear();
    ForgetTemporaryFile(cleanupSlot_);
    cleanupSlot_ = -1;
    folder_ = native::Folder();
    return {};
}

} // namespace quill
