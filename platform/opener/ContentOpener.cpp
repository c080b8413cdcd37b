#include "platform/opener/ContentOpener.h"

#include "platform/log/Log.h"
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>

extern char** environ;

namespace platform {

namespace {

// Waits for the program and says how it failed; empty when it opened the argument (or could not be waited for).
std::string Reap(pid_t pid, const std::string& program, const std::string& argument)
{
    int status = 0;
    pid_t reaped;
    do
        reaped = ::waitpid(pid, &status, 0);
    while (reaped < 0 && errno == EINTR);
    if (reaped < 0)
        return {};
    std::string failure;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        failure = program + " could not open " + argument + ": it ended with status " +
                  std::to_string(WEXITSTATUS(status)) + ".";
    } else if (WIFSIGNALED(status)) {
        failure =
            program + " was stopped by signal " + std::to_string(WTERMSIG(status)) + " while opening " + argument + ".";
    }
    return failure;
}

void Tell(const ContentOpener::FailureReport& onFailed, const std::string& cause)
{
    if (onFailed && !cause.empty())
        onFailed(cause);
}

void Report(const ContentOpener::FailureReport& onFailed, const std::string& failure)
{
    if (!failure.empty())
        Log::Warning(failure);
    Tell(onFailed, failure);
}

// posix_spawn's attribute and file-action objects, destroyed on every way out.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        // The program starts with no blocked signals and SIGPIPE at its default, whatever the app changed.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // It reads nothing from the app's input and writes nothing into the app's log on standard output; its
        // complaints still reach standard error.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

} // namespace

ContentOpener::ContentOpener(Mode openMode, std::string programName, std::chrono::milliseconds wait)
    : mode(openMode), program(std::move(programName)), exitWait(wait)
{}

ContentOpener::~ContentOpener()
{
    std::vector<bool> ended;
    {
        std::unique_lock lock(reaping->mutex);
        reaping->changed.wait_for(lock, exitWait, [this] {
            return std::all_of(children.begin(), children.end(), [](const auto& child) { return child->ended; });
        });
        // NOTE: under the lock, so no report is under way once the destructor goes on, and none starts after.
        reaping->abandoned = true;
        for (const auto& child : children) {
            ended.push_back(child->ended);
            // Whatever the receiver holds is let go here, not on a thread that may outlive the app.
            child->onFailed = {};
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        if (ended[i]) {
            children[i]->reaper.join();
            continue;
        }
        Log::Info(program + " is still opening " + children[i]->argument + "; it is left to finish on its own.");
        // The thread holds what it uses, and the process's end takes it along.
        children[i]->reaper.detach();
    }
}

void ContentOpener::OpenFile(const std::filesystem::path& file, FailureReport onFailed)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    std::error_code error;
    std::filesystem::path absolute = file.empty() ? file : std::filesystem::absolute(file, error);
    if (absolute.empty() || error) {
        std::string cause = "Cannot open the file \"" + file.string() +
                            "\": " + (error ? error.message() : std::string("the path is empty")) + ".";
        Log::Error(cause);
        Tell(onFailed, cause);
        return;
    }
    files.Add(absolute.string());
    HandOver(absolute.string(), std::move(onFailed));
}

void ContentOpener::HandOver(const std::string& argument, FailureReport onFailed)
{
    if (mode == Mode::Launch) {
        Launch(argument, std::move(onFailed));
    } else if (!recordedFailure.empty()) {
        Log::Warning("Nothing could open " + argument + ": " + recordedFailure);
        Tell(onFailed, recordedFailure);
    }
}

void ContentOpener::SetRecordedFailure(std::string cause)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    recordedFailure = std::move(cause);
}

void ContentOpener::OpenUrl(std::string_view url, FailureReport onFailed)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!IsWebAddress(url)) {
        std::string cause =
            "Refused to open \"" + std::string(url) + "\": only http and https addresses can be opened.";
        Log::Error(cause);
        Tell(onFailed, cause);
        return;
    }
    urls.Add(std::string(url));
    HandOver(std::string(url), std::move(onFailed));
}

const std::vector<std::string>& ContentOpener::OpenedFiles() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return files.Kept();
}

const std::vector<std::string>& ContentOpener::OpenedUrls() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return urls.Kept();
}

void ContentOpener::Launch(const std::string& argument, FailureReport onFailed)
{
    ForgetEnded();
    // posix_spawnp takes non-const strings; these copies live until it returns.
    std::string name = program;
    std::string word = argument;
    char* argv[] = {name.data(), word.data(), nullptr};
    SpawnSetup setup;
    pid_t pid = -1;
    int error = ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv, environ);
    if (error != 0) {
        std::string cause = "Cannot start " + program + " to open " + argument + ": " + std::strerror(error) + ".";
        Log::Error(cause);
        Tell(onFailed, cause);
        return;
    }
    auto child = std::make_shared<Child>();
    child->pid = pid;
    child->argument = argument;
    child->onFailed = std::move(onFailed);
    try {
        child->reaper = std::thread([child, shared = reaping, name = program] {
            std::string failure = Reap(child->pid, name, child->argument);
            std::lock_guard lock(shared->mutex);
            if (!shared->abandoned)
                Report(child->onFailed, failure);
            child->ended = true;
            shared->changed.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to spare: reap here rather than leave a zombie; xdg-open returns quickly.
        Report(child->onFailed, Reap(pid, program, argument));
        return;
    }
    children.push_back(std::move(child));
}

void ContentOpener::ForgetEnded()
{
    std::vector<std::shared_ptr<Child>> ended;
    {
        std::lock_guard lock(reaping->mutex);
        std::erase_if(children, [&ended](const std::shared_ptr<Child>& child) {
            if (child->ended)
                ended.push_back(child);
            return child->ended;
        });
    }
    for (auto& child : ended)
        child->reaper.join();
}

} // namespace platform
