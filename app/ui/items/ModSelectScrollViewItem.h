#pragma once

// One entry of the mods list: its button opens the description page of the entry's mod. The entry listens from
// its first frame until it is destroyed, also while its page is hidden (pages live for the whole run). The mod id,
// the picture and the caption are the template's; the badge shows, each time the list is shown, whether the mod's
// file as packaged now was installed from the app, and how (saved or handed to the game); an online entry's second
// badge, whether the catalogue has a newer file than the one installed. Entries made at run time are given their id
// with SetModId. UI thread only.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"

namespace platform {
class Button;
class GameObject;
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
    void SetModId(int id);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnDescriptionButtonClick();
    void ShowBadges();

    int modId = 0;
    platform::Button* descriptionButton = nullptr;
    platform::GameObject* installedBadge = nullptr;
    platform::GameObject* updateBadge = nullptr;
    Core::AppCore* appCore = nullptr;
    WindowsManager* windowsManager = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
    platform::Event<>::ListenerId clickListener = 0;
};

} // namespace CoreV2::UI::Items
