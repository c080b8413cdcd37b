#pragma once

// One item of the mods list: its button opens the description page of the mod the item shows now. The item listens
// from its creation until it is destroyed, also while its page is hidden (pages live for the whole run), and is
// given a mod id by the list each time it comes to show an entry (Bind). The badge shows, on each bind and each time
// the list is shown, whether the mod's file as packaged now was installed from the app, and how (saved or handed to
// the game); the second badge, whether the catalogue has a newer file than the one installed. The heart shows, as
// often, whether the mod is one of the user's favourites, and a tap on it marks or unmarks it; without the
// favourites service it is hidden. UI thread only.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"

class FavouriteAddons;

namespace platform {
class Button;
class GameObject;
class Toggle;
} // namespace platform

class WindowsManager;

namespace CoreV2::Core {
class AppCore;
class SoundsManager;
} // namespace CoreV2::Core

namespace CoreV2::UI::Items {

class ModSelectScrollViewItem : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    int ModId() const { return modId; }
    void Bind(int id);

protected:
    void OnEnable() override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDescriptionButtonClick();
    void OnFavouriteButtonChanged(bool favourite);
    void ShowBadges();

    int modId = 0;
    platform::Button* descriptionButton = nullptr;
    platform::GameObject* installedBadge = nullptr;
    platform::GameObject* updateBadge = nullptr;
    platform::Toggle* favouriteButton = nullptr;
    FavouriteAddons* favourites = nullptr;
    Core::AppCore* appCore = nullptr;
    WindowsManager* windowsManager = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
    platform::Event<>::ListenerId clickListener = 0;
    platform::Event<bool>::ListenerId favouriteListener = 0;
};

} // namespace CoreV2::UI::Items
