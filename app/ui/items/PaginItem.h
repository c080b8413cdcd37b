#pragma once

// One pagination dot: a tap plays the click, shows the selection overlay and reports the dot's Id to whoever set
// OnItemClick. The overlay is hidden again only through SetSelected(false). The button is the one on the dot's own
// object, listened to from waking until destruction. UI thread only.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"

#include <functional>

namespace platform {
class Button;
class GameObject;
} // namespace platform

namespace CoreV2::Core {
class SoundsManager;
}

namespace CoreV2::UI::Items {

class PaginItem : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    std::function<void(int)> OnItemClick;

    int Id() const { return id; }
    void SetId(int value) { id = value; }

    void SetSelected(bool value);
    void OnItemBtnClick();

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void OnDestroy() override;

private:
    platform::GameObject* overlayGo = nullptr;
    int id = 0;
    Core::SoundsManager* soundsManager = nullptr;
    platform::Button* button = nullptr;
    platform::Event<>::ListenerId clickListener = 0;
};

} // namespace CoreV2::UI::Items
