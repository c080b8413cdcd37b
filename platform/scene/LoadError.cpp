/*
 * Builds the error for a mistake in a file, writing "(top)" when the location is empty.
 */
#include "platform/scene/LoadError.h"

namespace platform {

Error LoadError(const std::string& file, const std::string& location, std::string expected, ErrorKind kind)
{
    return {kind, "", file + ": " + (location.empty() ? std::string("(top)") : location), std::move(expected)};
}

} // namespace platform
