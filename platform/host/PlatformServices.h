#pragma once

// Every platform service of a run, created in the order they depend on each other and added to the engine, which
// binds each in its container for the scene's components, with the frame stages they need. The host's own loops
// take theirs from here. Headless runs get the forms that keep them hermetic and deterministic: the audio
// dummy driver, recorded instead of launched opening of files, and worker threads whose results are taken in
// before each frame.

#include "platform/host/CommandLine.h"
#include "platform/host/DeviceProfile.h"
#include "platform/host/RunFolders.h"
#include "platform/runtime/FrameStageHandle.h"

#include <vector>

namespace platform {

class AdNetworks;
class AddonPlugin;
class AppTask;
class AudioSystem;
class BackgroundWorker;
class Clipboard;
class ContentOpener;
class Engine;
class EventSystem;
class PreferencesStore;
class SurfaceRenderer;
class TextInput;
class UiSystem;

namespace review {
class ReviewService;
} // namespace review

struct PlatformServices {
    UiSystem& ui;
    EventSystem& events;
    SurfaceRenderer& renderer;
    PreferencesStore& prefs;
    BackgroundWorker& worker;
    AddonPlugin& plugin;
    ContentOpener& opener;
    AdNetworks& ads;
    review::ReviewService& review;
    AppTask& task;
    AudioSystem& audio;
    TextInput& textInput;
    Clipboard& clipboard;
    // The stages that tie these services to every frame, for as long as the run lasts.
    std::vector<FrameStageHandle> stages;
};

PlatformServices CreatePlatformServices(Engine& engine, const CommandLine& options, const DeviceProfile& device,
                                        const RunFolders& folders);

} // namespace platform
