#pragma once

// The install page of one mod (page data "id"): the automatic and the manual way of installing it. The jobs the
// handlers start are not tied to the page, which the result page hides. While an add-on is being prepared the
// page's progress panel covers it (after a moment) and the back key does nothing. An online entry's file is first
// downloaded into DATA/downloads and checked against the index (AddonDownload), its bar and figures over the two
// ways; back stops the transfer (its partial file stays for the next try) and leaves as ever. A failed download
// says why, with a way to try again; a checked one becomes the file both ways install (UseDownloaded).
// UI thread only.

#include "app/catalogue/AddonDownload.h"
#include "app/ui/screens/InstallScreen/InstallFlow.h"
#include "app/ui/screens/InstallScreen/InstallScreenBaseController.h"

#include <filesystem>
#include <optional>

class Catalogue;

namespace platform {
class BackgroundWorker;
class HttpClient;
class Localization;
class PrivateStorage;
} // namespace platform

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
    void OnBackButtonClick() override;
    void Disabled() override;
    void Update() override;

private:
    void OnInstallAutoButtonClick();
    void OnInstallManuallyButtonClick();
    void OnRetryButtonClick();
    // Starts (or takes up) the download of an online entry's file; nothing for a built-in one.
    void StartDownload();
    void ShowDownload();

    InstallScreenView* currentView = nullptr;
    Core::AppCore* appCore = nullptr;
    MinecraftPlugin* bridge = nullptr;
    Catalogue* catalogue = nullptr;
    platform::PrivateStorage* storage = nullptr;
    platform::HttpClient* http = nullptr;
    platform::BackgroundWorker* worker = nullptr;
    int modId = 0;
    std::optional<AddonDownload> download;
    // Whether the page's entry is online, so that its file comes from `download`.
    bool online = false;
    // The checked download last handed to the bridge.
    std::filesystem::path handedFile;
    // The handlers themselves, built once the services are injected.
    std::optional<InstallFlow> flow;
};

} // namespace CoreV2::UI::InstallScreen
