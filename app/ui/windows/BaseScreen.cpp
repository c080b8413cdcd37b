#include "app/ui/windows/BaseScreen.h"

#include "app/core/SoundsManager.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"

namespace CoreV2::UI {

void BaseScreen::Visit(platform::Fields& f)
{
    f.Field("closeButton", closeButton);
    f.Inject("soundsManager", soundsManager);
}

void BaseScreen::Awake()
{
    if (closeButton)
        closeButton->onClick.AddListener([this] { OnCloseEvent(); });
}

void BaseScreen::OnDestroy()
{
    if (closeButton)
        closeButton->onClick.RemoveAllListeners();
}

void BaseScreen::OnCloseEvent()
{
    if (soundsManager)
        soundsManager->PlayClick();
}

void BaseScreen::Hide(const std::function<void()>& onReady)
{
    if (onReady)
        onReady();
}

} // namespace CoreV2::UI
