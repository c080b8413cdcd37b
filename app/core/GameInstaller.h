#pragma once

// The composition root: when the scene starts it registers the single services, each the component found on the
// scene object the scene names, before anything is injected: the core object's four (the add-on bridge among
// them, and the live catalogue with its model when the core object carries one), then the ads object's AdsManager. A scene without an ads object (the core's own tests) binds no ads
// manager. The platform's services are bound by the engine before this runs. The user's favourites are no
// component: the installer keeps them, read from the preferences store at the first binding, for the whole run.

#include "app/catalogue/FavouriteAddons.h"
#include "platform/runtime/Installer.h"

#include <memory>

namespace CoreV2::Core {

class GameInstaller : public platform::Installer {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;
    void InstallBindings(platform::DiContainer& container) override;

private:
    platform::GameObject* appCore = nullptr;
    platform::GameObject* adsManager = nullptr;
    std::unique_ptr<FavouriteAddons> favourites;
};

} // namespace CoreV2::Core
