#pragma once

namespace quill {

// A front end's wait cursor, which a command shows while it reads or writes
// files. The export and report platforms provide it; without one nothing shows.
class WaitCursorPlatform {
public:
    virtual ~WaitCursorPlatform() = default;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

// The platform's wait cursor from construction to destruction, on every path
// out.
class PlatformWaitCursor {
public:
    explicit PlatformWaitCursor(WaitCursorPlatform& platform) : m_platform(platform) {
        m_platform.BeginWaitCursor();
    }
    ~PlatformWaitCursor() { m_platform.EndWaitCursor(); }
    PlatformWaitCursor(const PlatformWaitCursor&) = delete;
    PlatformWaitCursor& operator=(const PlatformWaitCursor&) = delete;

private:
    WaitCursorPlatform& m_platform;
};

} // namespace quill
