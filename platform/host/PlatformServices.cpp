#include "platform/host/PlatformServices.h"

#include "platform/ads/AdNetworks.h"
#include "platform/audio/AudioSystem.h"
#include "platform/bridge/AddonPlugin.h"
#include "platform/bridge/PlatformBridge.h"
#include "platform/files/AssetFiles.h"
#include "platform/files/PrivateStorage.h"
#include "platform/host/CatalogueOverride.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/localization/Localization.h"
#include "platform/net/HttpClient.h"
#include "platform/opener/ContentOpener.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/review/ReviewService.h"
#include "platform/runtime/Engine.h"
#include "platform/task/AppTask.h"
#include "platform/textinput/Clipboard.h"
#include "platform/textinput/TextInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextCache.h"

#include <cstdlib>
#include <utility>

namespace platform {

PlatformServices CreatePlatformServices(Engine& engine, const CommandLine& options, const DeviceProfile& device,
                                        const RunFolders& folders)
{
    bool headless = options.headless;
    // Headless runs take their workers' results in before each frame, so that a script gives the same output on
    // every run.
    bool waited = headless && !options.liveWorkers;
    SerialWorker::Start workerStart = waited ? SerialWorker::Start::WhenWaitedFor : SerialWorker::Start::AtOnce;
    auto& prefs = engine.AddService(std::make_unique<PreferencesStore>(folders.prefs));
    engine.AddService(std::make_unique<AssetFiles>(folders.assets));
    engine.AddService(std::make_unique<PrivateStorage>(folders.data));
    engine.AddService(std::make_unique<CatalogueOverride>(CatalogueOverride{
        options.catalogue.empty() ? device.catalogue.url : options.catalogue, device.catalogue.publicKey}));
    auto& http = engine.AddService(
        std::make_unique<HttpClient>(waited ? HttpClient::Delivery::AtWaitForIdle : HttpClient::Delivery::AsItArrives));
    auto& opener = engine.AddService(
        std::make_unique<ContentOpener>(headless ? ContentOpener::Mode::Record : ContentOpener::Mode::Launch));

    auto& worker = engine.AddService(std::make_unique<BackgroundWorker>(workerStart));
    auto& bridge = engine.AddService(std::make_unique<PlatformBridge>());
    auto& plugin = engine.AddService(std::make_unique<AddonPlugin>(device.plugin, folders.publicFolder, workerStart));
    std::vector<FrameStageHandle> stages;
    plugin.Register(bridge);
    if (waited) {
        // First of all in a frame: what the workers finished is taken in before anything of the frame runs.
        // The app's own work first: what it finishes may hand a file to the plugin within the same frame.
        stages.push_back(engine.AddFrameStage(FrameStage::Input, [&worker, &plugin, &http] {
            worker.WaitForIdle();
            plugin.WaitForIdle();
            http.WaitForIdle();
        }));
    }
    if (headless)
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Headless, the dummy device opens at the first sound: a run that plays none does not wait for its thread.
    auto& audio = engine.AddService(std::make_unique<AudioSystem>(
        folders.assets, headless ? AudioSystem::Open::OnFirstUse : AudioSystem::Open::AtOnce));

    auto& sprites = engine.AddService(std::make_unique<SpriteCache>(folders.assets));
    auto& ui = engine.AddService(std::make_unique<UiSystem>(engine));
    auto& events = engine.AddService(std::make_unique<EventSystem>(ui));
    auto& textInput = engine.AddService(std::make_unique<TextInput>());
    // Headless runs keep their own, so a script's clipboard is the same on every machine.
    auto& clipboard =
        engine.AddService(std::make_unique<Clipboard>(headless ? Clipboard::Form::Memory : Clipboard::Form::System));
    auto& renderer =
        engine.AddService(std::make_unique<SurfaceRenderer>(device.screenWidth, device.screenHeight, sprites));
    auto& fonts = engine.AddService(std::make_unique<FontLibrary>());
    engine.AddService(std::make_unique<TextCache>(fonts));
    auto& localization = engine.AddService(std::make_unique<Localization>());
    localization.Load(folders.assets);
    // Headless runs start in the first locale whatever the machine's language, so they give the same output anywhere.
    localization.ChooseStartLocale(headless ? "" : Localization::SystemLanguage());

    stages.push_back(engine.AddFrameStage(FrameStage::Input, [&events] { events.Deliver(); }));
    // After the event system, so that a tap on an ad's close control reports in the same frame.
    auto& ads = engine.AddService(std::make_unique<AdNetworks>(engine, device.ads));
    ads.InstallFrameStages();
    // Without a window the move is reported as `app background` reports it.
    auto& task = engine.AddService(
        std::make_unique<AppTask>([&ads] { ads.Admob().NotifyAppState(admob::AppState::Background); }));
    // After the event system too, so that a tap on the star prompt reports in the next frame.
    auto& reviewService = engine.AddService(std::make_unique<review::ReviewService>(engine, device.review));
    reviewService.InstallFrameStages();
    // Headless, pixels are drawn only when a screenshot asks; layout still runs every frame.
    stages.push_back(engine.AddFrameStage(FrameStage::Render, [&ui] { ui.Layout(); }));
    return {ui,  events,        renderer, prefs, worker,    plugin,    opener,
            ads, reviewService, task,     audio, textInput, clipboard, std::move(stages)};
}

} // namespace platform
