#pragma once

// Long work for the run's background worker whose continuation comes back to the UI thread, and runs only while
// `owner` lives: the shape the catalogue's updater and downloads take their `offload` in. Call on the UI thread.

#include <functional>

namespace platform {
class BackgroundWorker;
class MainThreadDispatcher;
class Object;
} // namespace platform

using WorkerOffload = std::function<void(std::function<void()> work, std::function<void()> then)>;

WorkerOffload OffloadTo(platform::BackgroundWorker& worker, platform::MainThreadDispatcher& dispatcher,
                        const platform::Object& owner);
