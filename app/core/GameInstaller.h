#pragma once

// The composition root: when the scene starts it registers the single services, each the component found on the
// scene object the scene names, before anything is injected: the core object's four (the add-on bridge among
// them, and the live catalogue with its model when the core object carries one), then the ads object's AdsManager. A scene without an ads object (the core's own tests) binds no ads
// manager. The platform's services are bound by the engine before this runs.

#include "platform/runtime/Installer.h"

namespace CoreV2::Core {

class GameInstaller : public platform::Installer {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;
    void InstallBindings(platform::DiContainer& container) override;

private:
    platform::GameObject* appCore = nullptr;
    platform::GameObject* adsManager = nullptr;
};

} // namespace CoreV2::Core
