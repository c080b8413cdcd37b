#pragma once

// A result as a test message shows it: "ok", or its error's line. Safe to stream whichever way the result went.

#include "platform/base/Result.h"

#include <string>

template <class T>
std::string Outcome(const platform::Result<T>& result)
{
    return result ? std::string("ok") : result.GetError().Message();
}
