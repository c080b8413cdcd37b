#pragma once

// A small index of the online catalogue's format, as a publisher's tool writes one: one add-on whose title tells
// the index apart, at the sequence given.

#include <cstdint>
#include <string>

namespace apptest {

inline std::string CatalogueIndexText(std::uint64_t sequence, const std::string& title = "Dragons")
{
    return R"({"format": 1, "sequence": )" + std::to_string(sequence) +
           R"(, "generated": "2024-05-02T08:30:00Z", "addons": [{"id": "dragons",
  "texts": {"en": {"title": ")" +
           title + R"(", "description": "Tame dragons."}},
  "gameVersions": ["1.20.0"], "tags": [], "author": "Modshelf Studio", "version": "1.0.0",
  "updated": "2024-05-01T12:00:00Z",
  "file": {"url": "addons/dragons.mcaddon", "size": 3, "sha256": ")" +
           std::string(64, 'a') + R"("},
  "thumbnail": {"url": "images/dragons.png", "size": 3, "sha256": ")" +
           std::string(64, 'b') + R"("},
  "screenshots": []}]}
)";
}

} // namespace apptest
