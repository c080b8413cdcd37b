/*
 * Carries a component's enabling and its jobs to the engine, which it reaches through the owning
 * object, so an owner must be set first.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace platform {

Engine& Component::GetEngine() const { return owner->GetEngine(); }

bool Component::IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool value)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (enabled == value)
        return;
    enabled = value;
    // Outside the live, active scene only the flag changes; WakeComponent reads it later.
    if (!owner->IsLive() || !owner->ActiveInHierarchy())
        return;
    if (value)
        GetEngine().WakeComponent(*this);
    else
        GetEngine().SleepComponent(*this);
}

JobHandle Component::StartJob(Job job) { return GetEngine().Jobs().Start(std::move(job), this); }

} // namespace platform
