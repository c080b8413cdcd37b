#pragma once

// An online catalogue's index.json (format 1, see docs/catalogue.md), read strictly: a field of the wrong type or
// given twice, a required field missing or a value out of its form refuses the whole index with an Error naming
// the field ("addons[3].file.sha256: not 64 hex digits"), since it shows a publisher's tool gone wrong. One exception: an
// entry whose url is not allowed (CatalogueUrl.h) is dropped with a warning and the rest is kept, so one bad
// address does not take the whole catalogue away. Unknown fields are ignored, so later formats can add some.
// Parse and ToJson run on any thread; the value is plain and can be handed between threads.

#include "app/catalogue/CatalogueEntry.h"
#include "platform/base/Result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CatalogueLimits {
    // An index over this is refused before a byte of it is parsed.
    size_t maxBytes = size_t{32} << 20;
    size_t maxEntries = 100'000;
    // Any one title, description or changes text, in bytes.
    size_t maxTextBytes = 16 * 1024;
    // Game versions, tags or screenshots of one entry.
    size_t maxListItems = 64;
};

struct CatalogueIndex {
    static constexpr int Format = 1;

    // Grows with every index the publisher makes; the app refuses one lower than what it holds.
    std::uint64_t sequence = 0;
    std::chrono::sys_seconds generated{};
    std::vector<CatalogueEntry> addons;
    // Why entries were dropped, each naming the entry and the field.
    std::vector<std::string> warnings;

    // `passed`, when given, is told now and then how many leading bytes the parse will not read again (what it
    // keeps of them is copied): a caller reading a mapped file gives those pages back.
    using Passed = std::function<void(size_t bytes)>;
    [[nodiscard]] static platform::Result<CatalogueIndex>
    Parse(std::string_view bytes, const CatalogueLimits& limits = {}, const Passed& passed = {});

    // The index as format 1, fields in a fixed order, indented: the same value always gives the same bytes.
    std::string ToJson() const;

    // Null when no entry has `id`.
    const CatalogueEntry* Find(std::string_view id) const;
};
