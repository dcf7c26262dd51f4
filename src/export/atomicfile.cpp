#include "atomicfile.h"

#include "core/pathtext.h"
#include "core/teststep.h"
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

// What a failure adds when the older file could not go back to its name.
std::string OlderKeptAs(const std::filesystem::path& aside) {
    return "; the older file is kept as " + PathToUtf8(aside);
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
    if (m_placed)
        (void)PutBack();
    Discard();
}

Result AtomicFile::Fail(const Result& failed) {
    if (m_result)
        m_result = Failed(m_named, failed.GetFailure().reason);
    return m_result;
}

// Removed by name while still open: on Windows the name then goes with the
// handle, so nothing is left between the two.
void AtomicFile::Discard() {
    if (!m_temporaryName.empty()) {
        native::Remove(m_folder, m_temporaryName);
        m_temporaryName.clear();
    }
    if (m_handle != native::NoHandle()) {
        [[maybe_unused]] const Result closed = native::Close(m_handle);
        m_handle = native::NoHandle();
    }
    // Forgotten before its folder is let go: a signal's removal uses it.
    ForgetTemporaryFile(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_ready = false;
    m_folder = native::Folder();
}

Result AtomicFile::Open(const std::filesystem::path& target) {
    if (m_placed)
        (void)PutBack();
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
        bool taken = false;
        {
            // Made and known to the removal at once, for a signal or a
            // console event (handled on a thread of its own) to find.
            EndingDeferred deferred;
            m_cleanupSlot = RememberTemporaryFile(m_folder, candidate);
            m_handle = native::CreatePrivate(m_folder, candidate, taken, created);
            if (m_handle == native::NoHandle()) {
                ForgetTemporaryFile(m_cleanupSlot);
                m_cleanupSlot = -1;
            }
        }
        if (m_handle != native::NoHandle()) {
            m_temporaryName = candidate;
            m_written = m_writtenBack = 0;
            TestStep("opened " + PathToUtf8(m_named.filename()));
            return {};
        }
        if (!taken)
            break;
    }
    return Fail(created);
}

Result AtomicFile::Write(std::string_view bytes) {
    if (m_handle == native::NoHandle() || m_ready)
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

Result AtomicFile::Prepare(bool sync) {
    if (m_handle == native::NoHandle() || m_ready)
        return Fail(Failed(m_named, std::strerror(EBADF)));
    Result done = native::Finish(m_handle, m_existing, sync);
    if (done && !native::kFileGoesWithHandle) {
        done = native::Close(m_handle);
        m_handle = native::NoHandle();
    }
    if (!done) {
        Discard();
        return Fail(done);
    }
    m_ready = true;
    return {};
}

Result AtomicFile::Ready() {
    return Prepare(true);
}

Result AtomicFile::Commit() {
    if (Result ready = Prepare(m_existing.exists); !ready)
        return ready;
    TestStep("written");
    EndingDeferred deferred;
    return PlaceKeepingOlder(false);
}

Result AtomicFile::Place() {
    return PlaceKeepingOlder(true);
}

Result AtomicFile::PlaceKeepingOlder(bool keepOlder) {
    if (!m_ready)
        return Fail(Failed(m_named, std::strerror(EBADF)));
    // The target was no file being read when it was opened; it may have
    // become one since (a link made to the logbook meanwhile).
    Result done = native::RefuseInputFile(m_folder, m_targetName);
    std::filesystem::path aside;
    bool kept = false;
    if (done && keepOlder) {
        aside = TemporaryBeside(m_targetName, static_cast<unsigned>(std::random_device()()));
        done = native::KeepAside(m_folder, m_targetName, aside, kept);
    }
    if (done && m_handle != native::NoHandle())
        done = native::Keep(m_handle);
    if (done)
        done = native::Replace(m_folder, m_temporaryName, m_targetName);
    if (!done) {
        // The older file back first: Discard lets the folder go.
        Result back;
        if (kept)
            back = native::PutBack(m_folder, native::NoHandle(), aside, m_targetName);
        Discard();
        if (!back)
            return Fail(Failed(m_named, done.GetFailure().reason + OlderKeptAs(aside)));
        return Fail(done);
    }
    ForgetTemporaryFile(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_temporaryName.clear();
    if (m_handle != native::NoHandle()) {
        [[maybe_unused]] const Result closed = native::Close(m_handle);
        m_handle = native::NoHandle();
    }
    m_ready = false;
    m_placed = keepOlder;
    if (kept) {
        m_asideName = aside;
        m_asideHandle = native::HoldAside(m_folder, aside);
    }
    if (!m_placed)
        m_folder = native::Folder();
    return {};
}

void AtomicFile::Keep() {
    if (!m_placed)
        return;
    m_placed = false;
    if (!m_asideName.empty())
        native::DropAside(m_folder, m_asideHandle, m_asideName);
    m_asideName.clear();
    m_asideHandle = native::NoHandle();
    m_folder = native::Folder();
}

Result AtomicFile::PutBack() {
    if (!m_placed)
        return {};
    m_placed = false;
    Result back;
    if (!m_asideName.empty())
        back = native::PutBack(m_folder, m_asideHandle, m_asideName, m_targetName);
    else
        native::Remove(m_folder, m_targetName);
    if (!back)
        back = Failed(m_named, back.GetFailure().reason + OlderKeptAs(m_asideName));
    m_asideName.clear();
    m_asideHandle = native::NoHandle();
    m_folder = native::Folder();
    return back;
}

} // namespace quill
