#pragma once

// The app's private writable storage under one root directory ($XDG_DATA_HOME/modshelf/ on the desktop, --data-dir
// in headless runs). Paths are relative to the root; one that is absolute or has a ".." part is refused, so nothing
// outside the root is read, made, replaced or deleted. Every file is written whole through WriteFileAtomically:
// a failed write leaves the file as it was. Any thread: the object holds only its root; two writers of one file
// end with one of the two whole files.

#include "platform/base/Result.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class PrivateStorage {
public:
    explicit PrivateStorage(std::filesystem::path root);

    // Where the desktop app keeps its private files: $XDG_DATA_HOME/modshelf, else $HOME/.local/share/modshelf,
    // else the same under the temporary directory. Headless runs pass --data-dir instead.
    static std::filesystem::path DefaultRoot();

    // The root itself, absolute when it was given so: the folder the app calls its persistent data path.
    const std::filesystem::path& Root() const { return root; }

    // False for a refused path.
    bool DirectoryExists(std::string_view relativePath) const;
    // A regular file (after following links); false for a directory and for a refused path.
    bool FileExists(std::string_view relativePath) const;

    // Creates the directory and any missing parents, the root included; one that exists already is a success.
    Status CreateDirectory(std::string_view relativePath) const;
    // Removes a file; one that does not exist is a success. A directory is not removed: that is a failure.
    Status Delete(std::string_view relativePath) const;
    // Creates the file or replaces its content. The directory must exist: it is not created here.
    Status WriteAllBytes(std::string_view relativePath, std::span<const unsigned char> bytes) const;

private:
    std::filesystem::path root;
};

} // namespace platform
