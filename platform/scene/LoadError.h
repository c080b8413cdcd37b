#pragma once

// A mistake in a scene, prefab or profile file, as an Error: `where` is the file and the place in it (a JSON pointer,
// a line and column when the text is not JSON at all, "(top)" for the file as a whole), `cause` what was expected
// there, so that Message() is the one line start-up prints: "file: location: expected ...".

#include "platform/base/Error.h"

#include <stdexcept>
#include <string>

namespace platform {

Error LoadError(const std::string& file, const std::string& location, std::string expected,
                ErrorKind kind = ErrorKind::Invalid);

// Thrown inside the loaders and returned as their result's error at their surface.
class LoadFailure : public std::runtime_error {
public:
    explicit LoadFailure(Error e) : std::runtime_error(e.Message()), error(std::move(e)) {}
    Error error;
};

} // namespace platform
