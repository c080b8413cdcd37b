#pragma once

// A row of chips of which exactly one is chosen (the mods page's categories): copies of the chip template (a Toggle
// whose graphic marks the chosen chip, with a Label child named "Label"), each named Chip<name> and as wide as its
// text and `padding` at either side, in the toggle group
// on the row's own object through its EventToggleGroup. SetChips replaces the row; Chosen reports a tap that chose
// another chip, never a change made by code. UI thread only.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/PrefabRef.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Toggle;
} // namespace platform

namespace CoreV2::UI::Utils {
class EventToggleGroup;
}

namespace CoreV2::UI::Items {

class ChipRow : public platform::Component {
public:
    struct Chip {
        // What Chosen reports.
        std::string value;
        // Names the chip's object: Chip<name>.
        std::string name;
        std::string text;
    };

    // A thumb's target (48 dp), however short the name.
    static constexpr float MinWidth = 144;

    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;

    // Makes the row afresh with `value` chosen (the first chip when no chip has it).
    void SetChips(const std::vector<Chip>& chips, const std::string& value);
    // Chooses the chip of `value` without reporting it; a value no chip has changes nothing.
    void Choose(const std::string& value);
    const std::string& Value() const { return chosen; }

    platform::Event<const std::string&> Chosen;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Made {
        platform::GameObject* object;
        platform::Toggle* toggle;
        std::string value;
    };

    platform::PrefabRef chipTemplate;
    float padding = 0;
    Utils::EventToggleGroup* group = nullptr;
    std::vector<Made> made;
    std::string chosen;
    platform::Event<platform::Toggle*>::ListenerId groupListener = 0;
    // Set while the row itself switches chips, whose reports are not taps.
    bool choosing = false;
};

} // namespace CoreV2::UI::Items
