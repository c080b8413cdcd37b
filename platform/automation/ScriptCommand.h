#pragma once

// One line of an automation script as a command handler sees it, and the two ways a handler stops the script:
// ScriptFailure for a check that did not hold (exit status 1) and ScriptError for a line that makes no sense
// (exit status 2).

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

struct ScriptCommand {
    int line = 0;
    // The words after the command's name.
    std::vector<std::string> args;
    // The text after the command's name, spaces kept, for commands that take free text.
    std::string rest;

    const std::string& Arg(size_t index, const char* what) const;
    // Fails unless there are between min and max words.
    void ExpectArgs(size_t min, size_t max, const char* usage) const;
    double Number(size_t index, const char* what) const;
};

class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
