#include "app/ui/windows/PageType.h"

#include <array>
#include <charconv>

namespace {

constexpr std::array<platform::EnumName, 14> Names{{
    {"None", 0},
    {"Settings", 1},
    {"Mods", 2},
    {"ModDescription", 3},
    {"WatchAds", 4},
    {"Privacy", 5},
    {"Instruction", 6},
    {"Install", 7},
    {"InstallResult", 8},
    {"Versions", 9},
    {"Saving", 10},
    {"Message", 11},
    {"Consent", 12},
    {"MainMenu", 13},
}};

} // namespace

std::string ToString(PageType type)
{
    for (auto& entry : Names) {
        if (entry.value == static_cast<int>(type))
            return std::string(entry.name);
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<PageType> ParsePageType(std::string_view text)
{
    for (auto& entry : Names) {
        if (entry.name == text)
            return static_cast<PageType>(entry.value);
    }
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return static_cast<PageType>(number);
}

std::span<const platform::EnumName> EnumNames(PageType) { return Names; }
