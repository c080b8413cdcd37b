/*
 * Makes one handle at a time responsible for a stage: a move empties the source, so the work is
 * removed once.
 */
#include "platform/runtime/FrameStageHandle.h"

#include "platform/runtime/Engine.h"

#include <utility>

namespace platform {

FrameStageHandle::FrameStageHandle(FrameStageHandle&& other) noexcept
    : engine(std::exchange(other.engine, nullptr)), engineAlive(std::move(other.engineAlive)), stage(other.stage),
      id(other.id)
{}

FrameStageHandle& FrameStageHandle::operator=(FrameStageHandle&& other) noexcept
{
    if (this != &other) {
        // The work held so far goes first, since its id is overwritten below.
        Remove();
        engine = std::exchange(other.engine, nullptr);
        engineAlive = std::move(other.engineAlive);
        stage = other.stage;
        id = other.id;
    }
    return *this;
}

FrameStageHandle::~FrameStageHandle() { Remove(); }

void FrameStageHandle::Remove()
{
    Engine* owner = std::exchange(engine, nullptr);
    // The pointer alone cannot show that the engine is gone.
    if (owner && !engineAlive.expired())
        owner->RemoveFrameStage(stage, id);
}

} // namespace platform
