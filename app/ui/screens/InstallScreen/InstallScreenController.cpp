#include "app/ui/screens/InstallScreen/InstallScreenController.h"

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/WorkerOffload.h"
#include "app/core/AppCore.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/ui/items/FileSizeText.h"
#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"
#include "platform/files/PrivateStorage.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include <stdexcept>

namespace CoreV2::UI::InstallScreen {

namespace {

// What the download panel says in each state; a failure says why.
const char* TextKey(const AddonDownload& download)
{
    using Failure = AddonDownload::Failure;
    switch (download.CurrentState()) {
    case AddonDownload::State::Checking: return "download_checking";
    case AddonDownload::State::Failed:
        switch (download.LastFailure()) {
        case Failure::NoNetwork: return "download_no_network";
        case Failure::ServerRefused: return "download_refused";
        case Failure::NotAsPromised: return "download_not_as_promised";
        case Failure::CutShort: return "download_cut_short";
        case Failure::NotStored: return "download_not_stored";
        default: return "download_failed";
        }
    default: return "download_running";
    }
}

} // namespace

void InstallScreenController::Visit(platform::Fields& f)
{
    InstallScreenBaseController::Visit(f);
    f.InjectRequired("appCore", appCore);
    f.InjectRequired("bridge", bridge);
    f.InjectRequired("storage", storage);
    f.InjectRequired("http", http);
    f.InjectRequired("worker", worker);
    // Optional: a scene without an online catalogue installs its built-in add-ons only.
    f.Inject("catalogue", catalogue);
}

void InstallScreenController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<InstallScreenView>(*this);
}

void InstallScreenController::Awake()
{
    InstallScreenBaseController::Awake();
    currentView = dynamic_cast<InstallScreenView*>(view);
    if (!currentView)
        throw std::logic_error("The install page on " + Owner().Path() + " needs an install page view.");
    if (!windowsManager || !soundsManager)
        throw std::logic_error("The install page on " + Owner().Path() +
                               " needs the windows manager and the sound manager injected.");
    flow.emplace(GetEngine(), *windowsManager, *soundsManager, *appCore, *bridge);
    download.emplace(*http, storage->Root() / AddonDownload::Folder,
                     OffloadTo(*worker, GetEngine().Dispatcher(), *this));
}

void InstallScreenController::Subscribe()
{
    InstallScreenBaseController::Subscribe();
    listeners.Add(currentView->InstallModButton(), [this] { OnInstallAutoButtonClick(); });
    listeners.Add(currentView->InstallModManuallyButton(), [this] { OnInstallManuallyButtonClick(); });
    listeners.Add(currentView->RetryButton(), [this] { OnRetryButtonClick(); });
}

void InstallScreenController::Init(const PageConfig& cfg)
{
    InstallScreenBaseController::Init(cfg);
    modId = cfg.RequiredData<int>("id");
    online = catalogue && catalogue->IsOnline(modId);
    StartDownload();
    ShowDownload();
}

void InstallScreenController::StartDownload()
{
    if (!online)
        return;
    const CatalogueEntry* entry = catalogue->Online(modId);
    download->Start(catalogue->AddressOf(entry->File()), entry->File());
}

void InstallScreenController::Update()
{
    if (!online)
        return;
    download->Poll();
    // A checked file is the one both ways install, from now on. The check's answer comes between two frames, so
    // the hand-over goes by what was handed, not by a change seen within one Update.
    if (download->CurrentState() == AddonDownload::State::Ready && handedFile != download->File()) {
        handedFile = download->File();
        bridge->UseDownloaded(appCore->GetModDescription(modId).fileName, handedFile,
                              download->Expected().sha256.Hex());
    }
    ShowDownload();
}

void InstallScreenController::ShowDownload()
{
    AddonDownload::State state = online ? download->CurrentState() : AddonDownload::State::Ready;
    currentView->DownloadPanel()->SetActive(state != AddonDownload::State::Ready);
    if (state == AddonDownload::State::Ready)
        return;
    bool failed = state == AddonDownload::State::Failed;
    currentView->RetryButton()->Owner().SetActive(failed || state == AddonDownload::State::Idle);
    platform::LocalizedLabel& text = *currentView->DownloadText();
    if (text.Key() != TextKey(*download))
        text.SetKey(TextKey(*download));
    if (failed && download->LastFailure() == AddonDownload::Failure::ServerRefused)
        text.SetArgument("status", std::to_string(download->StatusCode()));
    std::uint64_t received = download->BytesReceived();
    std::uint64_t total = download->TotalBytes();
    double share = total == 0 ? 0.0 : std::min(1.0, static_cast<double>(received) / static_cast<double>(total));
    currentView->DownloadFill()->anchorMax.x = static_cast<float>(share);
    platform::LocalizedLabel& figures = *currentView->DownloadFigures();
    figures.Owner().SetActive(!failed);
    figures.SetArgument("received", Items::FileSizeText(received));
    figures.SetArgument("total", Items::FileSizeText(total));
    figures.SetArgument("percent", std::to_string(static_cast<int>(share * 100)));
}

void InstallScreenController::OnRetryButtonClick()
{
    PlayClick();
    StartDownload();
    ShowDownload();
}

void InstallScreenController::OnBackButtonClick()
{
    // The transfer stops at once; its partial file stays in the downloads folder for the next visit.
    if (download)
        download->Cancel();
    InstallScreenBaseController::OnBackButtonClick();
}

void InstallScreenController::Disabled()
{
    if (download)
        download->Cancel();
    InstallScreenBaseController::Disabled();
}

void InstallScreenController::OnBackKey()
{
    if (bridge->Preparing())
        return;
    InstallScreenBaseController::OnBackKey();
}

void InstallScreenController::OnInstallAutoButtonClick() { flow->OnInstallAutoButtonClick(modId); }

void InstallScreenController::OnInstallManuallyButtonClick() { flow->OnInstallManuallyButtonClick(modId, nullptr); }

} // namespace CoreV2::UI::InstallScreen
