#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quill {

// What failed, the path it concerns, and why, in the system's words as a
// message shows them ("No such file or directory").
struct Failure {
    std::filesystem::path path;
    std::string reason;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// How the reading, the exports and the report say whether they did what was
// asked: success, or the one failure that stopped them. The CLI prints the
// failure as one line on stderr, a window as one message.
class [[nodiscard]] Result {
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool Ok() const { return !m_failure; }
    explicit operator bool() const { return Ok(); }
    // Only for a result that is not Ok.
    const Failure& GetFailure() const { return *m_failure; }

    friend bool operator==(const Result&, const Result&) = default;

private:
    std::optional<Failure> m_failure;
};

inline Result Failed(std::filesystem::path path, std::string reason) {
    return Failure{std::move(path), std::move(reason)};
}

// The reason of an output that met other bytes in its second reading of the
// logbook than in its first: it wrote nothing. The path is the logbook's.
inline constexpr std::string_view kChangedWhileRead =
    "changed while it was read; nothing was written";

// "PATH: REASON", the path as messagepath.h shows it.
std::string FailureText(const Failure& failure);

// What an exception that stopped the work says, as a reason: "out of memory"
// for std::bad_alloc (what memory running out throws), else its own text
// with its controls escaped; for the exception being handled.
std::string CurrentExceptionReason();

} // namespace quill
