#pragma once

// What the list and the description page say about a mod's install: the badge reads "Saved" after a manual save
// (the file waits in public storage; the game has not seen it) and "Installed" after a hand-over to the game, and
// is hidden when the packaged file was never installed; the install button then reads "Install again". UI thread
// only.

#include "app/mods/InstalledAddons.h"

#include <optional>
#include <string>

namespace platform {
class GameObject;
}

namespace CoreV2::UI::Items {

// Shows or hides `badge` (null: nothing) and gives its label the word for `way`.
void ShowInstallBadge(platform::GameObject* badge, std::optional<InstalledAddons::Way> way);
// Gives the first localized label on `object` or below it `key`; logs a warning when it has none.
void SetLabelKey(platform::GameObject& object, const std::string& key);

inline constexpr const char* InstallKey = "install_button";
inline constexpr const char* InstallAgainKey = "install_again";

} // namespace CoreV2::UI::Items
