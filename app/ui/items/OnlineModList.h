#pragma once

// The mods list's online part: below the template's built-in entries, one entry per online catalogue entry, made
// from the entry template (named ModItem<id>, its button DescriptionButton, as the built-in ones), with the entry's
// title and game versions in the selected language and its thumbnail, a placeholder until the picture cache has it
// (and for good when it fails). Each time the list shows it asks the
// updater for an update (at most once per interval) and shows at most one quiet line: "You are offline" when the
// server could not be reached (online entries cannot be installed until it can), "Could not update the catalogue"
// when an update failed. A new index rebuilds the entries, also while the list is on screen. UI thread only.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/PrefabRef.h"

#include <string>
#include <utility>
#include <vector>

class Catalogue;
class LiveCatalogue;

namespace platform {
class GameObject;
class Localization;
} // namespace platform

namespace CoreV2::UI::Items {

class OnlineModList : public platform::Component {
public:
    static constexpr const char* OfflineKey = "catalogue_offline";

    void Visit(platform::Fields& f) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Rebuild();
    void ShowStatus();
    // Hands each entry its thumbnail if it is stored by now.
    void ShowPictures();

    platform::GameObject* body = nullptr;
    platform::PrefabRef itemPrefab;
    platform::GameObject* status = nullptr;
    Catalogue* catalogue = nullptr;
    LiveCatalogue* live = nullptr;
    platform::Localization* localization = nullptr;
    // With the mod id each shows.
    std::vector<std::pair<platform::Weak<platform::GameObject>, int>> items;
    platform::Event<>::ListenerId changedListener = 0;
    platform::Event<>::ListenerId outcomeListener = 0;
    platform::Event<const std::string&>::ListenerId pictureListener = 0;
};

} // namespace CoreV2::UI::Items
