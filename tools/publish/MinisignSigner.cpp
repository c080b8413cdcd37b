/*
 * Runs minisign as a child process, waits for it and turns the way it ended into a Status. The
 * child shares this process's environment and standard streams.
 */
#include "tools/publish/MinisignSigner.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

platform::Status SignWithMinisign(const std::filesystem::path& secretKey, const std::filesystem::path& file,
                                  const std::string& trustedComment)
{
    auto failed = [&file](std::string cause) {
        return platform::Error{platform::ErrorKind::Failed, "Cannot sign", file.string(), std::move(cause)};
    };
    // Absolute, so neither path can be read as an option.
    std::vector<std::string> arguments = {"minisign", "-S",
                                          "-s",       std::filesystem::absolute(secretKey).string(),
                                          "-m",       std::filesystem::absolute(file).string(),
                                          "-t",       trustedComment};
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int started = posix_spawnp(&pid, "minisign", nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so the message is made from `started` and not
    // from errno.
    if (started != 0)
        return failed(std::string("minisign cannot be started (Debian: minisign): ") + std::strerror(started));
    int status = 0;
    pid_t reaped;
    // A signal can interrupt the wait while the child still runs; waiting again keeps the child
    // from being left unreaped.
    do
        reaped = waitpid(pid, &status, 0);
    while (reaped < 0 && errno == EINTR);
    if (reaped < 0)
        return failed(std::string("minisign could not be waited for: ") + std::strerror(errno));
    // Only exit status 0 counts as signed. The message shows -1 for a child that did not exit by
    // itself, such as one ended by a signal.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return failed("minisign failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    return {};
}
