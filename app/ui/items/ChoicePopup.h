#pragma once

// A small list of choices over the page it sits on (the mods page's sort and game version): a title, one row per
// choice named Option<name> with a mark on the current one, and a dim backdrop around the card. A tap on a row
// closes the popup, then reports the row; a tap on the backdrop, or Close (the page's back key), closes it and
// reports nothing. The component stays awake on its own object; `panel`, beneath it, is what shows. Rows are made afresh at each Open from the option template (a Button with a Label child named
// "Label" and a child "Check"). UI thread only.

#include "platform/runtime/Component.h"
#include "platform/runtime/PrefabRef.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Label;
} // namespace platform

namespace CoreV2::Core {
class SoundsManager;
}

namespace CoreV2::UI::Items {

class ChoicePopup : public platform::Component {
public:
    struct Option {
        // Names the row's object: Option<name>.
        std::string name;
        std::string text;
    };

    void Visit(platform::Fields& f) override;

    void Open(const std::string& title, std::vector<Option> options, size_t chosen,
              std::function<void(size_t)> onChosen);
    void Close();
    bool IsOpen() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::GameObject* panel = nullptr;
    platform::Label* title = nullptr;
    platform::GameObject* content = nullptr;
    platform::PrefabRef optionTemplate;
    platform::Button* backdrop = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
    std::vector<platform::GameObject*> rows;
    std::function<void(size_t)> chosenCallback;
};

} // namespace CoreV2::UI::Items
