#pragma once

// Keeps a piece of platform work in every frame of an engine (Engine::AddFrameStage): the work runs while its handle
// lives and is removed with it, so work that captures what its caller owns never outlives the caller. A stage
// removed during a frame does not run again, not even later in that frame. Move-only; UI thread only. A handle
// that outlives its engine removes nothing.

#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

class Engine;

// The fixed points of a frame where stages run (see Engine).
enum class FrameStage { Input, AfterDispatch, Render };

class FrameStageHandle {
public:
    FrameStageHandle() = default;
    FrameStageHandle(FrameStageHandle&& other) noexcept;
    FrameStageHandle& operator=(FrameStageHandle&& other) noexcept;
    ~FrameStageHandle();

    // Takes the work out of the engine's frames now; later calls, and the destructor, do nothing.
    void Remove();

private:
    friend class Engine;
    FrameStageHandle(Engine& e, std::weak_ptr<const void> alive, FrameStage s, std::uint64_t i)
        : engine(&e), engineAlive(std::move(alive)), stage(s), id(i)
    {}

    Engine* engine = nullptr;
    std::weak_ptr<const void> engineAlive;
    FrameStage stage = FrameStage::Input;
    std::uint64_t id = 0;
};

} // namespace platform
