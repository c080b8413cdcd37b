#pragma once

// Hands a local file, or a web address, to the desktop's open-with mechanism: `xdg-open ARG`, started with
// posix_spawnp and an argument vector, never through a shell, so the argument is one word whatever it holds. A file
// path is made absolute first, so it can never be read as an option; an address must be http or https, any other is
// refused with an error entry. A launch that fails is logged, and the caller may also be told: once, with the
// cause, when the request was refused or the program could not start (on the UI thread, before OpenFile or OpenUrl
// returns) or ended in failure (on the program's reaper thread). In Record mode (headless runs, tests) nothing is
// started; each request is only noted for tests and scripts to read, and ends as the scripted outcome says (handed
// over, unless told to fail). Either way
// the latest History files and addresses are kept, in order, so a long run keeps no more.
// UI thread only. Each started program is reaped by a small thread of its own, so the UI thread never waits for it.
// Destruction waits a short while (`exitWait`) for the programs still running (xdg-open returns once it has handed
// the file over); one that outlasts it is left to run on its own, and its end is neither logged nor told, so a stuck
// program never keeps the app from closing.

#include "platform/base/ThreadChecker.h"
#include "platform/util/RecentRecords.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace platform {

class ContentOpener {
public:
    enum class Mode { Launch, Record };

    static constexpr std::chrono::milliseconds DefaultExitWait{1000};

    // `program` is looked up on PATH unless it holds a '/'.
    explicit ContentOpener(Mode mode, std::string program = "xdg-open",
                           std::chrono::milliseconds exitWait = DefaultExitWait);
    ~ContentOpener();
    ContentOpener(const ContentOpener&) = delete;
    ContentOpener& operator=(const ContentOpener&) = delete;

    // Any thread may receive the failure; the receiver hands it on to where it belongs.
    using FailureReport = std::function<void(const std::string& cause)>;

    void OpenFile(const std::filesystem::path& file, FailureReport onFailed = {});
    void OpenUrl(std::string_view url, FailureReport onFailed = {});

    static constexpr size_t History = 64;

    // The latest of what was handed over (started, or only recorded in Record mode), as passed to the program,
    // oldest first.
    const std::vector<std::string>& OpenedFiles() const;
    const std::vector<std::string>& OpenedUrls() const;
    // Record mode: every later handover, of a file or an address, fails with `cause`; an empty cause makes them
    // succeed again.
    void SetRecordedFailure(std::string cause);

private:
    // Shared with the reaper threads, which may outlive the opener.
    struct Reaping {
        std::mutex mutex;
        std::condition_variable changed;
        // The opener is gone: a program's end is no longer logged or told.
        bool abandoned = false;
    };
    struct Child {
        pid_t pid = -1;
        std::string argument;
        FailureReport onFailed;
        // Guarded by Reaping::mutex.
        bool ended = false;
        std::thread reaper;
    };

    // Starts the program, or in Record mode ends as scripted.
    void HandOver(const std::string& argument, FailureReport onFailed);
    void Launch(const std::string& argument, FailureReport onFailed);
    // Joins the reapers whose program has exited, so the list does not grow with every launch.
    void ForgetEnded();

    ThreadChecker uiThread;
    const Mode mode;
    const std::string program;
    const std::chrono::milliseconds exitWait;
    RecentRecords<std::string> files{History};
    RecentRecords<std::string> urls{History};
    std::shared_ptr<Reaping> reaping = std::make_shared<Reaping>();
    std::vector<std::shared_ptr<Child>> children;
    std::string recordedFailure;
};

} // namespace platform
