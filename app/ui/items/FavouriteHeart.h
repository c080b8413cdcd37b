#pragma once

// The heart of a mods list entry and of the description page: a toggle, on while the mod is one of the user's
// favourites, whose tap marks or unmarks it. Without the favourites service, or for an id outside the catalogue, the
// heart is hidden. UI thread only.

class FavouriteAddons;

namespace platform {
class Toggle;
}

namespace CoreV2::Core {
class AppCore;
}

namespace CoreV2::UI::Items {

// Shows `heart` (null: nothing) on or off for the mod, without telling its listeners.
void ShowFavourite(platform::Toggle* heart, const FavouriteAddons* favourites, const Core::AppCore* appCore, int modId);
// Marks or unmarks the mod, as a tap on its heart asks, and shows on the heart what was stored (a refused mark
// leaves it off).
void MarkFavourite(platform::Toggle* heart, FavouriteAddons* favourites, const Core::AppCore* appCore, int modId,
                   bool favourite);

} // namespace CoreV2::UI::Items
