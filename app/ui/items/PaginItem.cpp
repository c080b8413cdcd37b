/*
 * Ties one pagination dot to its button: Awake keeps the id of the listener it adds, OnDestroy
 * removes it by that id, and a tap runs sound, overlay and callback in that order.
 */
#include "app/ui/items/PaginItem.h"

#include "app/core/SoundsManager.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"

namespace CoreV2::UI::Items {

void PaginItem::Visit(platform::Fields& f)
{
    f.Required("overlayGo", overlayGo);
    f.Field("id", id);
    f.Inject("soundsManager", soundsManager);
}

void PaginItem::CheckNeeds(const platform::Needs& need) const { need.OnSameObject<platform::Button>(*this); }

void PaginItem::Awake()
{
    button = Owner().GetComponent<platform::Button>();
    if (button)
        clickListener = button->onClick.AddListener([this] { OnItemBtnClick(); });
}

void PaginItem::OnDestroy()
{
    if (button)
        button->onClick.RemoveListener(clickListener);
}

void PaginItem::SetSelected(bool value)
{
    if (overlayGo)
        overlayGo->SetActive(value);
}

void PaginItem::OnItemBtnClick()
{
    if (soundsManager)
        soundsManager->PlayClick();
    // The overlay goes on before the callback, so a handler that calls SetSelected(false) on this
    // dot has the last word.
    SetSelected(true);
    if (OnItemClick)
        OnItemClick(id);
}

} // namespace CoreV2::UI::Items
