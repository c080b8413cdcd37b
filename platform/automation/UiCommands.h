#pragma once

// Script commands for the UI, working like a finger and an eye: tap, tap-at, drag, key (the back key and the
// editing keys), screenshot, and the screenshots of --screenshots; and scroll-to, as the app's own code scrolls a
// recycling list. Input goes through the event system in the next frame, which then runs.

#include <string>

namespace platform {

class Engine;
class EventSystem;
class ScriptRunner;
class SurfaceRenderer;
class UiSystem;

struct UiParts {
    Engine& engine;
    UiSystem& ui;
    EventSystem& events;
    SurfaceRenderer& renderer;
};

void AddUiCommands(ScriptRunner& runner, const UiParts& parts);
// Saves a picture into `directory`, which exists, after each script line that changed what the screen shows.
void SaveScreenshotsOfChanges(ScriptRunner& runner, const UiParts& parts, const std::string& directory);

} // namespace platform
