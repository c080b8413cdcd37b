#pragma once

// The category tags the mods page offers as filters, and where their names are: the key "category_" + tag of the
// table "Translations", in every locale. The index may carry other tags; their entries are found by text, but a tag
// is offered as a category only once it is listed here with its names, so no page shows a raw tag id.

#include <array>
#include <string>
#include <string_view>

class CatalogueCategories {
public:
    static constexpr std::string_view KeyPrefix = "category_";
    static constexpr std::array<std::string_view, 8> Named{"creatures", "furniture", "building", "magic",
                                                           "vehicles",  "ocean",     "armor",    "decoration"};

    static std::string TextKey(std::string_view tag) { return std::string(KeyPrefix) + std::string(tag); }
};
