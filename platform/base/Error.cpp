/*
 * Makes an Error from a system call's errno and joins an Error's parts into one line of text.
 */
#include "platform/base/Error.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string Error::Message() const
{
    std::string line = what;
    // Each separator depends on what is already in the line, so an Error with only a cause reads
    // "Permission denied", without a leading colon.
    if (!where.empty())
        line += (line.empty() ? "" : " ") + where;
    if (!cause.empty())
        line += (line.empty() ? "" : ": ") + cause;
    return line;
}

Error Error::FromErrno(int errnoValue, std::string what, std::string where)
{
    ErrorKind kind = errnoValue == ENOENT || errnoValue == ENOTDIR ? ErrorKind::Missing
                     : errnoValue == EISDIR                        ? ErrorKind::Invalid
                                                                   : ErrorKind::Failed;
    return {kind, std::move(what), std::move(where), std::strerror(errnoValue)};
}

} // namespace platform
