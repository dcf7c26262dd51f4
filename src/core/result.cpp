#include "result.h"

#include "messagepath.h"

namespace quill {

std::string FailureText(const Failure& failure) {
    return MessagePath(failure.path) + ": " + failure.reason;
}

} // namespace quill
