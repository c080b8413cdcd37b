#include "app/ui/items/ChipRow.h"

#include "app/ui/utils/EventToggleGroup.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace CoreV2::UI::Items {

void ChipRow::Visit(platform::Fields& f)
{
    f.Required("chipTemplate", chipTemplate);
    f.Field("padding", padding);
}

void ChipRow::CheckNeeds(const platform::Needs& need) const { need.OnSameObject<Utils::EventToggleGroup>(*this); }

void ChipRow::Awake()
{
    group = Owner().GetComponent<Utils::EventToggleGroup>();
    groupListener = group->onActiveTogglesChanged.AddListener([this](platform::Toggle* on) {
        auto found = std::ranges::find(made, on, &Made::toggle);
        if (choosing || !on || found == made.end() || found->value == chosen)
            return;
        chosen = found->value;
        Chosen.Invoke(chosen);
    });
}

void ChipRow::OnDestroy() { group->onActiveTogglesChanged.RemoveListener(groupListener); }

void ChipRow::SetChips(const std::vector<Chip>& chips, const std::string& value)
{
    group->RemoveAllToggles();
    // The old chips go at the end of the phase; hidden now, so that no script or tap finds them meanwhile.
    for (const Made& chip : made) {
        chip.object->SetActive(false);
        GetEngine().Destroy(*chip.object);
    }
    made.clear();
    for (const Chip& chip : chips) {
        platform::GameObject& object = platform::Instantiate(chipTemplate, Owner());
        object.SetName("Chip" + chip.name);
        auto* label = object.Find("Label");
        auto* text = label ? label->GetComponent<platform::Label>() : nullptr;
        if (auto* rect = object.GetComponent<platform::RectTransform>(); text && rect) {
            text->SetText(chip.text);
            rect->sizeDelta.x = std::max(MinWidth, std::ceil(text->PreferredSize().x) + 2 * padding);
        }
        if (auto* toggle = object.GetComponent<platform::Toggle>())
            made.push_back({&object, toggle, chip.value});
    }
    bool known = std::ranges::find(made, value, &Made::value) != made.end();
    chosen = known || made.empty() ? value : made.front().value;
    choosing = true;
    for (const Made& chip : made) {
        chip.toggle->SetIsOnWithoutNotify(chip.value == chosen);
        group->AddToggle(*chip.toggle);
    }
    choosing = false;
}

void ChipRow::Choose(const std::string& value)
{
    auto found = std::ranges::find(made, value, &Made::value);
    if (found == made.end())
        return;
    chosen = value;
    choosing = true;
    found->toggle->SetIsOn(true);
    choosing = false;
}

} // namespace CoreV2::UI::Items
