#pragma once

// Whether an add-on file is whole enough to hand to the game: a zip archive whose every pack (a top-level folder or
// a nested .mcpack archive, or the archive itself when manifest.json sits at its root) has a manifest.json that
// parses, with a format_version, a header whose uuid is a UUID and whose version is three non-negative integers,
// and modules; every dependency given by uuid names a pack of the same file; and no entry leads out of the
// archive's folder. A file of up to 64 KB is read whole with one call; of a larger one only the central directories
// and the manifests are read, so its check costs far less than one read of it. A nested pack archive must be
// inflated whole to be opened: one over 64 KB goes to an unnamed temporary file, so memory stays bounded. Any
// thread.

#include <filesystem>
#include <string>
#include <vector>

class AddonCheck {
public:
    enum class Outcome { Sound, Damaged, Unchecked };

    struct Result {
        Outcome outcome = Outcome::Sound;
        // The first problem found, naming the entry (Damaged), or why the file could not be checked (Unchecked).
        std::string problem;
        std::vector<std::string> warnings;
        std::vector<std::string> missingDependencies;
    };

    static Result Check(const std::filesystem::path& file);
};
