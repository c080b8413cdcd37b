#pragma once

// One entry of the mods list: its button opens the description page of the entry's mod. The entry listens from
// its first frame until it is destroyed, also while its page is hidden (pages live for the whole run). The mod id,
// the picture and the caption are the template's. UI thread only.

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace platform {
class Button;
}

class WindowsManager;

namespace CoreV2::Core {
class SoundsManager;
}

namespace CoreV2::UI::Items {

class ModSelectScrollViewItem : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    int ModId() const { return modId; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDescriptionButtonClick();

    int modId = 0;
    platform::Button* descriptionButton = nullptr;
    WindowsManager* windowsManager = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
    platform::Event<>::ListenerId clickListener = 0;
};

} // namespace CoreV2::UI::Items
