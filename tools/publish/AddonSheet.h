#pragma once

// The small text file a publisher puts beside each add-on (dragons.mcaddon and dragons.txt): `key: value` lines,
// `#` comments, and lines that start with a space or a tab carrying the value above on a new line. The keys and
// what the tool does without them are in docs/catalogue.md. An unknown or repeated key is refused, naming its line,
// so a typo never goes out as a silently missing field. Any thread.

#include "app/catalogue/CatalogueEntryParts.h"
#include "platform/base/Result.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AddonSheet {
    std::optional<std::string> id;
    std::optional<std::string> author;
    std::optional<std::string> version;
    std::optional<std::chrono::sys_seconds> updated;
    std::optional<std::uint64_t> downloads;
    std::vector<std::string> tags;
    std::vector<std::string> gameVersions;
    // File names beside the sheet, in gallery order.
    std::vector<std::string> screenshots;
    std::map<std::string, CatalogueTexts, std::less<>> texts;

    // `name` names the sheet in errors ("dragons.txt").
    static platform::Result<AddonSheet> Parse(std::string_view text, const std::string& name);
};
