#pragma once

// Runs a program the way a person would from a terminal, for tests: posix_spawnp with an argument vector, never a
// shell, no standard input, and standard output and error to files when given (else to /dev/null).

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

// Starts the program and returns its pid, or -1 when it could not be started. Errors that go to the output's file
// share its offset, so their lines interleave instead of overwriting each other.
inline pid_t StartProgram(std::vector<std::string> arguments, const std::filesystem::path& output = {},
                          const std::filesystem::path& errors = {})
{
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errors.empty() && errors == output)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errors.empty() ? "/dev/null" : errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// The program's exit status, or -1 when it could not be started or was stopped by a signal.
inline int RunProgram(std::vector<std::string> arguments, const std::filesystem::path& output = {},
                      const std::filesystem::path& errors = {})
{
    pid_t pid = StartProgram(std::move(arguments), output, errors);
    if (pid < 0)
        return -1;
    int status = 0;
    pid_t reaped;
    do
        reaped = waitpid(pid, &status, 0);
    while (reaped < 0 && errno == EINTR);
    return reaped >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
