#include "app/ui/utils/EventToggleGroup.h"

#include "platform/log/Log.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <algorithm>
#include <stdexcept>

namespace CoreV2::UI::Utils {

void EventToggleGroup::Visit(platform::Fields& f) { f.Field("toggles", toggles); }

void EventToggleGroup::Awake()
{
    toggleGroup = Owner().GetComponent<platform::ToggleGroup>();
    if (!toggleGroup)
        throw std::logic_error("The event toggle group on " + Owner().Path() +
                               " needs a toggle group on the same object.");
}

void EventToggleGroup::OnEnable() { UpdateToggleStates(); }
void EventToggleGroup::OnDisable() { RemoveListeners(); }

void EventToggleGroup::AddToggle(platform::Toggle& newToggle)
{
    if (std::find(toggles.begin(), toggles.end(), &newToggle) != toggles.end())
        return;
    toggles.push_back(&newToggle);
    UpdateToggleStates();
}

void EventToggleGroup::ClearToggles() { toggles.clear(); }

void EventToggleGroup::RemoveAllToggles()
{
    RemoveListeners();
    toggles.clear();
}

void EventToggleGroup::UpdateToggleStates()
{
    std::vector<bool> inOtherGroup;
    for (platform::Toggle* toggle : toggles)
        inOtherGroup.push_back(toggle && toggle->Group() && toggle->Group() != toggleGroup);
    RemoveListeners();
    SubscribeListeners(inOtherGroup);
}

void EventToggleGroup::RemoveListeners()
{
    for (platform::Toggle* toggle : toggles) {
        if (!toggle)
            continue;
        toggle->onValueChanged.RemoveAllListeners();
        toggle->SetGroup(nullptr);
    }
}

void EventToggleGroup::SubscribeListeners(const std::vector<bool>& inOtherGroup)
{
    for (size_t i = 0; i < toggles.size(); ++i) {
        platform::Toggle* toggle = toggles[i];
        if (!toggle)
            continue;
        if (i < inOtherGroup.size() && inOtherGroup[i])
            platform::Log::Error("EventToggleGroup is trying to register a Toggle that is a member of another group.");
        toggle->SetGroup(toggleGroup);
        toggle->onValueChanged.AddListener([this](bool isOn) { HandleToggleValueChanged(isOn); });
    }
}

void EventToggleGroup::HandleToggleValueChanged(bool isOn)
{
    if (!isOn)
        return;
    std::vector<platform::Toggle*> on = toggleGroup ? toggleGroup->ActiveToggles() : std::vector<platform::Toggle*>{};
    onActiveTogglesChanged.Invoke(on.empty() ? nullptr : on.front());
}

} // namespace CoreV2::UI::Utils
