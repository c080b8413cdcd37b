#pragma once

// Remembers the thread that created it; UI-only entry points assert they are called there. The check is compiled
// out of release builds, so it costs nothing on a device.

#include <cassert>
#include <thread>

namespace platform {

class ThreadChecker {
public:
    bool CalledOnValidThread() const { return std::this_thread::get_id() == owner; }

private:
    std::thread::id owner = std::this_thread::get_id();
};

} // namespace platform

#define MODSHELF_ASSERT_UI_THREAD(checker)                                                                             \
    assert((checker).CalledOnValidThread() && "UI-only call made off the UI thread; post it through the dispatcher")
