#pragma once

// One add-on of an online catalogue, as its index describes it (see docs/catalogue.md): plain values, checked by
// CatalogueIndex::Parse before anyone sees them, so every id, url, size and hash here has its documented form.

#include "platform/crypto/Sha256Digest.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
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

struct CatalogueEntry {
    // The locale every entry has, whose texts stand in for a field another locale leaves out.
    static constexpr const char* FallbackLocale = "en";

    std::string id;
    // As given, by locale; FallbackLocale is always there with a title and a description.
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

    // The texts for `locale`, each field taken from FallbackLocale where `locale` lacks it or is not given at all.
    CatalogueTexts TextsFor(std::string_view locale) const;
    // TextsFor(locale).title without copying any text; valid as long as the entry.
    std::string_view TitleFor(std::string_view locale) const;
};
