#pragma once

// An add-on of an online catalogue in plain, owning values, one field each: what the publisher and tests fill in
// and the reader gathers while it checks, and what the compact CatalogueEntry is made from.

#include "platform/crypto/Sha256Digest.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A file the catalogue serves: where (relative to the index, or an absolute https address), how many bytes and
// their SHA-256 (the index gives it in lower-case hex). Nothing downloaded is used before DownloadCheck holds it to
// these.
struct CatalogueFile {
    std::string url;
    std::uint64_t size = 0;
    platform::Sha256Digest sha256;
};

struct CatalogueTexts {
    std::string title;
    std::string description;
    // What is new in this version; may be empty.
    std::string changes;
};

struct CatalogueEntryParts {
    std::string id;
    // By locale; an entry read from an index always has its fallback locale with a title and a description.
    std::map<std::string, CatalogueTexts, std::less<>> texts;
    std::vector<std::string> gameVersions;
    std::vector<std::string> tags;
    std::string author;
    std::string version;
    std::chrono::sys_seconds updated{};
    std::optional<std::uint64_t> downloads;
    CatalogueFile file;
    CatalogueFile thumbnail;
    std::vector<CatalogueFile> screenshots;
};
