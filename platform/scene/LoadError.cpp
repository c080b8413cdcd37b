#include "platform/scene/LoadError.h"

namespace platform {

std::string LoadError::Describe() const
{
    return file + ": " + (location.empty() ? std::string("(top)") : location) + ": " + message;
}

} // namespace platform
