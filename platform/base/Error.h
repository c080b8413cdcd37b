#pragma once

// What went wrong, and where: the failure half of Result. `where` names the file, address or place ("the asset
// ui/menu.scene", "line 3 of settings.json"); `cause` says why without the place ("Permission denied"), so a caller
// can put it in a sentence of its own; Message() is the one line a log or a page shows. `kind` lets a caller tell
// the failures it handles differently from the rest.

#include <string>

namespace platform {

enum class ErrorKind {
    Failed, // anything not named below
    Missing, // nothing at the place (a file where one of its folders should be counts)
    TooLarge, // over the limit asked for: nothing was read
    Invalid, // present, but not what it must be (a folder for a file, a parse error)
    Cancelled,
};

struct Error {
    ErrorKind kind = ErrorKind::Failed;
    // What was being done, as the start of a sentence: "Cannot open", "Cannot parse".
    std::string what;
    std::string where;
    std::string cause;

    // "what where: cause", leaving out the parts that are empty.
    std::string Message() const;

    // A failed system call's error: Missing for ENOENT and ENOTDIR, Invalid for EISDIR, else Failed; the cause is
    // the system's text for `errnoValue`.
    static Error FromErrno(int errnoValue, std::string what, std::string where);
};

} // namespace platform
