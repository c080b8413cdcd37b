#pragma once

// The long part of an install, which runs on the background worker: the check of the packaged add-on, its SHA-256
// (unless this run knows it already) and its atomic copy into private storage, in that order, so that a damaged
// file is never copied and a failed copy leaves an earlier one whole. Progress is told in bytes through an
// InstallProgress. Any thread; it touches nothing but the two files.

#include "app/mods/AddonCheck.h"
#include "app/mods/InstallProgress.h"

#include <filesystem>
#include <optional>
#include <string>

struct AddonPreparation {
    enum class Outcome { Ready, Damaged, Failed };

    Outcome outcome = Outcome::Ready;
    // Damaged: the check's first problem; Failed: why the file could not be checked or copied.
    std::string cause;
    // What the check found, warnings and missing dependencies included; all of it for a file that was checked.
    AddonCheck::Result check;
    // Of the packaged file; empty when it could not be read.
    std::string sha256;
};

AddonPreparation PrepareAddon(const std::filesystem::path& packaged, const std::filesystem::path& target,
                              const std::optional<std::string>& knownSha256, InstallProgress& progress);
