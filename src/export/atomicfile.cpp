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

Result AtomicFile::Fail(const Result& failed) {
    if (m_result)
        m_result = Failed(m_named, failed.GetFailure().reason);
    return m_result;
}

void AtomicFile::Discard() {
    if (m_handle != native::NoHandle()) {
        [[maybe_unused]] const Result closed = native::Close(m_handle);
        m_handle = native::NoHandle();
    }
    if (!m_temporaryName.empty()) {
        native::Remove(m_folder, m_temporaryName);
        m_temporaryName.clear();
    }
    // Forgotten before its folder is let go: a signal's removal uses it.
    ForgetTemporaryFile(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_folder = native::Folder();
}

Result AtomicFile::Open(const std::filesystem::path& target) {
    Discard();
    m_result = {};
    m_named = target;
    InstallTemporaryFileCleanup();
    if (Result found = native::FindTarget(target, m_folder, m_targetName, m_existing); !found)
        return Fail(found);
    std::random_device seed;
    std::minstd_rand numbers(seed());
    Result created;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path candidate =
            TemporaryBeside(m_targetName, static_cast<unsigned>(numbers()));
        // Remembered before it exists, so that a signal between the two
        // still finds it.
        m_cleanupSlot = RememberTemporaryFile(m_folder, candidate);
        bool taken = false;
        m_handle = native::CreatePrivate(m_folder, candidate, taken, created);
        if (m_handle != native::NoHandle()) {
            m_temporaryName = candidate;
            m_written = m_writtenBack = 0;
            return {};
        }
        ForgetTemporaryFile(m_cleanupSlot);
        m_cleanupSlot = -1;
        if (!taken)
            break;
    }
    return Fail(created);
}

Result AtomicFile::Write(std::string_view bytes) {
    if (m_handle == native::NoHandle())
        return Fail(Failed(m_named, std::strerror(EBADF)));
    if (Result written = native::WriteAll(m_handle, bytes); !written) {
        Discard();
        return Fail(written);
    }
    m_written += bytes.size();
    // Renaming over an existing file, some file systems (ext4) write the new
    // file's data to disk, all at once, and the sync before the rename waits
    // for all of it. Starting that writing as the file grows spreads it over
    // the time the file is written.
    if (m_existing.exists && m_written - m_writtenBack >= kWritebackBytes) {
        native::StartWriteback(m_handle, m_writtenBack, m_written - m_writtenBack);
        m_writtenBack = m_written;
    }
    return {};
}

Result AtomicFile::Commit() {
    if (m_handle == native::NoHandle())
        return Fail(Failed(m_named, std::strerror(EBADF)));
    Result done = native::Finish(m_handle, m_existing);
    Result closed = native::Close(m_handle);
    m_handle = native::NoHandle();
    if (done)
        done = std::move(closed);
    // The target was no file being read when it was opened; it may have
    // become one since (a link made to the logbook meanwhile).
    if (done)
        done = native::RefuseInputFile(m_folder, m_targetName);
    if (done)
        done = native::Replace(m_folder, m_temporaryName, m_targetName);
    if (!done) {
        Discard();
        return Fail(done);
    }
    m_temporaryName.clear();
    ForgetTemporaryFile(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_folder = native::Folder();
    return {};
}

} // namespace quill
