#include "platform/task/QuitRequest.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {

constexpr int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Lock-free, so that the handler may touch it.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int signal)
{
    int none = 0;
    if (received.compare_exchange_strong(none, signal))
        return;
    // Asked again while ending: the default handling, now.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

} // namespace

void InstallQuitSignalHandlers()
{
    struct sigaction handler {};
    handler.sa_handler = OnQuitSignal;
    sigemptyset(&handler.sa_mask);
    // The threads' reads, writes and waits go on rather than fail with EINTR.
    handler.sa_flags = SA_RESTART;
    for (int signal : QuitSignals) {
        // A signal ignored from the start (nohup) stays ignored.
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &handler, nullptr);
    }
}

int QuitSignal() { return received.load(); }

void ForgetQuitSignal() { received.store(0); }

} // namespace platform
