/*
 * Keeps a list of weak handles to toggles in the order they registered and answers which are on.
 * The rule itself is enforced in Toggle::Set, which asks AnyOnExcept before going off and calls
 * SwitchOffAllExcept when going on.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace platform {

void ToggleGroup::Visit(Fields& f) { f.Field("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::Start()
{
    if (allowSwitchOff || AnyTogglesOn())
        return;
    auto members = Toggles();
    // Goes through SetIsOn, so listeners hear of this first choice.
    if (!members.empty())
        members.front()->SetIsOn(true);
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    std::erase_if(toggles, [](const Weak<Toggle>& t) { return t.IsEmpty(); });
    // Registering twice leaves one entry, in its earlier place.
    if (std::none_of(toggles.begin(), toggles.end(), [&](const Weak<Toggle>& t) { return t.Get() == &toggle; }))
        toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    std::erase_if(toggles, [&](const Weak<Toggle>& t) { return t.IsEmpty() || t.Get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const
{
    std::vector<Toggle*> live;
    for (auto& t : toggles) {
        if (Toggle* toggle = t.Get())
            live.push_back(toggle);
    }
    return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    auto on = Toggles();
    std::erase_if(on, [](Toggle* t) { return !t->IsOn(); });
    return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

bool ToggleGroup::AnyOnExcept(const Toggle& toggle) const
{
    auto on = ActiveToggles();
    return std::any_of(on.begin(), on.end(), [&](Toggle* t) { return t != &toggle; });
}

void ToggleGroup::SwitchOffAllExcept(const Toggle& toggle, bool notify)
{
    // A snapshot: a listener of one toggle may move others in or out of the group.
    for (Toggle* other : ActiveToggles()) {
        // Apply does nothing on a toggle that a listener has meanwhile switched off, so it is not
        // reported twice.
        if (other != &toggle)
            other->Apply(false, notify);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    // Apply rather than SetIsOn, which would refuse to switch off the last one on unless
    // allowSwitchOff is set.
    for (Toggle* toggle : ActiveToggles())
        toggle->Apply(false, notify);
}

} // namespace platform
