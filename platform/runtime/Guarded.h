#pragma once

// The boundary between the platform and code it calls back (hooks, handlers, jobs, posted actions): an exception
// that escapes is written to the log as an exception entry and the caller carries on.

#include "platform/log/Log.h"

#include <exception>
#include <utility>

namespace platform {

void LogException(const std::exception_ptr& error);

template <class F>
void RunGuarded(F&& call)
{
    try {
        std::forward<F>(call)();
    } catch (...) {
        LogException(std::current_exception());
    }
}

} // namespace platform
