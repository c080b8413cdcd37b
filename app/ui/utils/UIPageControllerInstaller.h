#pragma once

// Binds one UIPageController, which it owns, for the pages of a scene whose templates carry a UIPage; its
// maxCountShowed is the scene's setting, at least 1 (0 would trim exactly as 1 does). The app's own scene has no
// such pages and binds none.

#include "app/ui/utils/UIPageController.h"
#include "platform/runtime/Installer.h"

#include <memory>

namespace CoreV2::UI {

class UIPageControllerInstaller : public platform::Installer {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;
    void InstallBindings(platform::DiContainer& container) override;

private:
    int maxCountShowed = 10;
    std::unique_ptr<UIPageController> controller;
};

} // namespace CoreV2::UI
