#pragma once

// The kinds of page the windows manager opens. The names are also text: they appear in the log and in scene files.

#include "platform/runtime/Fields.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class PageType : std::int32_t {
    None = 0,
    Settings = 1,
    Mods = 2,
    ModDescription = 3,
    WatchAds = 4,
    Privacy = 5,
    Instruction = 6,
    Install = 7,
    InstallResult = 8,
    Versions = 9,
    Saving = 10,
    Message = 11,
    Consent = 12,
    MainMenu = 13,
};

// The value's name; a value outside the list prints as its number.
std::string ToString(PageType type);
// A name or a decimal number; empty when it is neither.
std::optional<PageType> ParsePageType(std::string_view text);
std::span<const platform::EnumName> EnumNames(PageType);
