#pragma once

// The install page of one mod (page data "id"): the automatic and the manual way of installing it. The jobs the
// handlers start are not tied to the page, which the result page hides. While an add-on is being prepared the
// page's progress panel covers it (after a moment) and the back key does nothing. UI thread only.

#include "app/ui/screens/InstallScreen/InstallFlow.h"
#include "app/ui/screens/InstallScreen/InstallScreenBaseController.h"

#include <optional>

namespace CoreV2::Core {
class AppCore;
}

namespace CoreV2::UI::InstallScreen {

class InstallScreenView;

class InstallScreenController : public InstallScreenBaseController {
public:
    void Visit(platform::Fields& f) override;
    void Init(const PageConfig& cfg) override;

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void Subscribe() override;
    // Nothing while the add-on is being prepared: the result page is about to open over this one.
    void OnBackKey() override;

private:
    void OnInstallAutoButtonClick();
    void OnInstallManuallyButtonClick();

    InstallScreenView* currentView = nullptr;
    Core::AppCore* appCore = nullptr;
    MinecraftPlugin* bridge = nullptr;
    int modId = 0;
    // The handlers themselves, built once the services are injected.
    std::optional<InstallFlow> flow;
};

} // namespace CoreV2::UI::InstallScreen
