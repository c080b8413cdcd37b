/*
 * Logs a caught exception by rethrowing it, the way to reach its type and text.
 */
#include "platform/base/Guarded.h"

#include <stdexcept>

namespace platform {

void LogException(const std::exception_ptr& error)
{
    try {
        // `error` must hold an exception: rethrowing a null pointer is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Exception(e.what());
    } catch (...) {
        Log::Exception("An exception of an unknown type was thrown.");
    }
}

} // namespace platform
