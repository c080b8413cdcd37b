#pragma once

// Runs the app in a desktop window until it is closed: the real clock drives the frames, the mouse is the finger,
// Escape is the back key, and each frame's pixels are drawn by the same software renderer as headless runs and
// then shown scaled to the window (letterboxed, keeping the device's proportions). A signal to quit (QuitRequest)
// closes the window between two frames, as its close button does.

namespace platform {

class DataFolderLock;
class Engine;
struct PlatformServices;

// Returns the exit status: 0 after the window closed, QuitStatus after a signal closed it, 2 when no window could be
// opened. A second launch on the same data folder that asks `lock` for the window brings it to the front.
int RunWindowLoop(Engine& engine, const PlatformServices& services, DataFolderLock& lock);

} // namespace platform
