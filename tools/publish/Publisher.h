#pragma once

// Makes a catalogue folder (docs/catalogue.md) from a folder of add-ons, each with its sheet (AddonSheet) beside it:
// every add-on goes through the very check the app runs before an install (AddonCheck), and one the game could not
// use stops the whole run with its reason, before anything is written; the index is read back with the app's own
// parser before it is written. Files are named by their content (id and the start of their SHA-256), so a server or
// CDN never mixes an old file with a new index. Everything is written atomically, index.json last (just after
// index.json.gz, its gzip copy for servers that send it as it is); with a key it is then signed by minisign. The same inputs and sequence give the same bytes.

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

struct PublishOptions {
    std::filesystem::path in;
    std::filesystem::path out;
    // Without one: one more than the index already in `out`, else the current Unix time.
    std::optional<std::uint64_t> sequence;
    std::optional<std::filesystem::path> secretKey;
};

// Warnings and what was written go to `report`, a line each.
platform::Status Publish(const PublishOptions& options, std::ostream& report);
