/*
 * Builds message text from a failure or the exception being handled, with its control characters
 * escaped.
 */
#include "result.h"

#include "messagepath.h"

#include <exception>
#include <new>

namespace quill {

std::string FailureText(const Failure& failure) {
    return MessagePath(failure.path) + ": " + failure.reason;
}

std::string CurrentExceptionReason() {
    try {
        // Rethrows the exception being handled, so this must be called inside a catch block; with
        // none active, std::terminate is called.
        throw;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& error) {
        return WithOctalControls(error.what());
    } catch (...) {
        return "an unknown failure";
    }
}

} // namespace quill
