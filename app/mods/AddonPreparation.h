#pragma once

// The long part of an install, which runs on the background worker: the check of the packaged add-on, its SHA-256
// (unless this run knows it already) and its atomic copy into private storage, in that order, so that a damaged
// file is never copied and a failed copy leaves an earlier one whole. Progress is told in bytes through an
// InstallProgress. Any thread; it touches nothing but the two files.

#include "app/mods/AddonCheck.h"
#include "app/mods/InstallProgress.h"
#include "platform/base/Result.h"

#include <filesystem>
#include <optional>
#include <string>

// A copied add-on. A refusal's error is AddonCheck::Damaged, with the check's first problem as its cause, when the
// file is damaged; any other kind when it could not be checked or copied, its cause then saying why.
struct AddonPreparation {
    // What the check found, warnings and missing dependencies included.
    AddonCheck::Findings check;
    // Of the packaged file; empty when it could not be read.
    std::string sha256;
};

platform::Result<AddonPreparation> PrepareAddon(const std::filesystem::path& packaged,
                                                const std::filesystem::path& target,
                                                const std::optional<std::string>& knownSha256,
                                                InstallProgress& progress);
