#pragma once

// Gives an engine its audio system on SDL's dummy driver, which mixes into nothing in real time, so audio tests need
// no sound card and behave the same on every machine. The shipped assets are the default root.

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/Engine.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace platform::testing {

inline AudioSystem& AddDummyAudio(Engine& engine, const std::filesystem::path& assets = MODSHELF_ASSETS_DIR)
{
    // NOTE: SDL reads the driver when the audio subsystem starts, which is when the audio system is constructed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return engine.AddService(std::make_unique<AudioSystem>(assets));
}

} // namespace platform::testing
