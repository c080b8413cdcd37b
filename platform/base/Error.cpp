#include "platform/base/Error.h"

namespace platform {

std::string Error::Message() const
{
    std::string line = what;
    if (!where.empty())
        line += (line.empty() ? "" : " ") + where;
    if (!cause.empty())
        line += (line.empty() ? "" : ": ") + cause;
    return line;
}

} // namespace platform
