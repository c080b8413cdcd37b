#pragma once

// The boundary between the platform and code it calls back (hooks, handlers, jobs, posted actions): an exception
// that escapes is written to the log as an exception entry and the caller carries on.

#include "platform/log/Log.h"

#include <exception>
#include <utility>

namespace platform {

void LogException(const std::exception_ptr& error);

// True when the call returned, false when it threw.
template <class F>
bool RunGuarded(F&& call)
{
    try {
        std::forward<F>(call)();
        return true;
    } catch (...) {
        LogException(std::current_exception());
        return false;
    }
}

} // namespace platform
