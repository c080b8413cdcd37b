#include "app/ui/items/ChoicePopup.h"

#include "app/core/SoundsManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <utility>

namespace CoreV2::UI::Items {

void ChoicePopup::Visit(platform::Fields& f)
{
    f.Required("panel", panel);
    f.Required("title", title);
    f.Required("content", content);
    f.Required("optionTemplate", optionTemplate);
    f.Field("backdrop", backdrop);
    f.Inject("soundsManager", soundsManager);
}

void ChoicePopup::Awake()
{
    if (backdrop)
        backdrop->onClick.AddListener([this] {
            if (soundsManager)
                soundsManager->PlayClick();
            Close();
        });
}

void ChoicePopup::OnDestroy()
{
    if (backdrop)
        backdrop->onClick.RemoveAllListeners();
}

void ChoicePopup::Open(const std::string& text, std::vector<Option> options, size_t chosen,
                       std::function<void(size_t)> onChosen)
{
    title->SetText(text);
    // The old rows go at the end of the phase; hidden now, so that no script or tap finds them meanwhile.
    for (platform::GameObject* row : rows) {
        row->SetActive(false);
        GetEngine().Destroy(*row);
    }
    rows.clear();
    chosenCallback = std::move(onChosen);
    for (size_t i = 0; i < options.size(); ++i) {
        platform::GameObject& row = platform::Instantiate(optionTemplate, *content);
        row.SetName("Option" + options[i].name);
        if (auto* label = row.Find("Label"); label && label->GetComponent<platform::Label>())
            label->GetComponent<platform::Label>()->SetText(options[i].text);
        if (auto* check = row.Find("Check"))
            check->SetActive(i == chosen);
        if (auto* button = row.GetComponent<platform::Button>())
            button->onClick.AddListener([this, i] {
                if (soundsManager)
                    soundsManager->PlayClick();
                auto report = chosenCallback;
                Close();
                if (report)
                    report(i);
            });
        rows.push_back(&row);
    }
    panel->SetActive(true);
}

void ChoicePopup::Close() { panel->SetActive(false); }

bool ChoicePopup::IsOpen() const { return panel->ActiveSelf(); }

} // namespace CoreV2::UI::Items
