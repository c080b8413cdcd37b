#pragma once

// Writes what the widget scene's controls report into the log, so scripts can check it with `expect log`:
// "<object> clicked" for each listed button, "<object> on|off" for each toggle, "<object> centred N from M" for each
// carousel, "<object> text: <text>" for each change of a text field's text, "back key" when the back key goes
// down; the language button selects the next locale.

#include "platform/localization/Localization.h"
#include "platform/log/Log.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include <algorithm>

#include <vector>

class EventLogger : public platform::Component {
public:
    void Visit(platform::Fields& f) override
    {
        f.Field("buttons", buttons);
        f.Field("toggles", toggles);
        f.Field("carousels", carousels);
        f.Field("textFields", textFields);
        f.Field("languageButton", languageButton);
        f.InjectRequired("localization", localization);
    }

protected:
    void Awake() override
    {
        for (platform::Button* button : buttons) {
            std::string name = button->Owner().Name();
            button->onClick.AddListener([name] { platform::Log::Info(name + " clicked"); });
        }
        for (platform::Toggle* toggle : toggles) {
            std::string name = toggle->Owner().Name();
            toggle->onValueChanged.AddListener([name](bool on) { platform::Log::Info(name + (on ? " on" : " off")); });
        }
        for (platform::ScrollSnap* carousel : carousels) {
            std::string name = carousel->Owner().Name();
            carousel->onPanelCentered.AddListener([name](int now, int before) {
                platform::Log::Info(name + " centred " + std::to_string(now) + " from " + std::to_string(before));
            });
        }
        for (platform::TextField* field : textFields) {
            std::string name = field->Owner().Name();
            field->Changed.AddListener(
                [name](const std::string& text) { platform::Log::Info(name + " text: " + text); });
        }
        // Steps through the locales, as a language picker would.
        if (languageButton) {
            languageButton->onClick.AddListener([this] {
                const auto& locales = localization->AvailableLocales();
                auto current = std::find(locales.begin(), locales.end(), localization->SelectedLocale());
                size_t next = current == locales.end() ? 0 : (current - locales.begin() + 1) % locales.size();
                localization->SetSelectedLocale(locales.at(next));
            });
        }
    }

    void Update() override
    {
        if (platform::Input::GetKeyDown(platform::Key::Back))
            platform::Log::Info("back key");
    }

private:
    std::vector<platform::Button*> buttons;
    std::vector<platform::Toggle*> toggles;
    std::vector<platform::ScrollSnap*> carousels;
    std::vector<platform::TextField*> textFields;
    platform::Button* languageButton = nullptr;
    platform::Localization* localization = nullptr;
};

// Logs "link <id>" when the label on its object is tapped on a link, and nothing elsewhere.
class LinkLogger : public platform::Component, public platform::IPointerClickHandler {
public:
    void OnPointerClick(const platform::PointerEventData& data) override
    {
        auto* label = Owner().GetComponent<platform::Label>();
        int link = label ? label->LinkAt(data.position) : -1;
        if (link >= 0)
            platform::Log::Info("link " + label->LinkId(link));
    }
};
