#pragma once

// What went wrong in a scene or prefab file: the file, where in it (a JSON pointer, or a line and column when the
// text is not JSON at all) and what was expected there.

#include <stdexcept>
#include <string>

namespace platform {

struct LoadError {
    std::string file;
    std::string location;
    std::string message;

    // "file: location: message", the one line start-up prints.
    std::string Describe() const;
};

// Thrown inside the loader and turned into a LoadError result at its surface.
class LoadFailure : public std::runtime_error {
public:
    explicit LoadFailure(LoadError e) : std::runtime_error(e.Describe()), error(std::move(e)) {}
    LoadError error;
};

} // namespace platform
