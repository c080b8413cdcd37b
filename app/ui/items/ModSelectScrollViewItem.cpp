/*
 * Turns one row object of the mods list into a view of whichever mod id it currently holds.
 * Binding stores the id and redraws the badges and heart from the app core and favourites, and
 * enabling the row redraws them for the id already held. Taps go the other way, through listeners
 * added once on waking, to the windows manager or the favourites.
 */
#include "app/ui/items/ModSelectScrollViewItem.h"

#include "app/catalogue/FavouriteAddons.h"
#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/ui/items/FavouriteHeart.h"
#include "app/ui/items/InstallStateLabels.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <stdexcept>

namespace CoreV2::UI::Items {

void ModSelectScrollViewItem::Visit(platform::Fields& f)
{
    f.Required("descriptionButton", descriptionButton);
    f.Field("installedBadge", installedBadge);
    f.Field("updateBadge", updateBadge);
    f.Field("favouriteButton", favouriteButton);
    f.Inject("favourites", favourites);
    f.Inject("appCore", appCore);
    f.InjectRequired("windowsManager", windowsManager);
    f.Inject("soundsManager", soundsManager);
}

void ModSelectScrollViewItem::OnEnable() { ShowBadges(); }

// The id is stored before the badges are drawn, since ShowBadges reads it. The listeners read it
// too, at tap time: a row bound to 3 and then to 8 opens mod 8 without being registered again.
void ModSelectScrollViewItem::Bind(int id)
{
    modId = id;
    ShowBadges();
}

void ModSelectScrollViewItem::ShowBadges()
{
    // Without an app core there is no install way to show, so an empty value is passed.
    ShowInstallBadge(installedBadge, appCore ? appCore->ModInstallWay(modId) : std::nullopt);
    if (updateBadge)
        updateBadge->SetActive(appCore && appCore->ModUpdateAvailable(modId));
    ShowFavourite(favouriteButton, favourites, appCore, modId);
}

void ModSelectScrollViewItem::Awake()
{
    if (descriptionButton)
        clickListener = descriptionButton->onClick.AddListener([this] { OnDescriptionButtonClick(); });
    if (favouriteButton)
        favouriteListener =
            favouriteButton->onValueChanged.AddListener([this](bool on) { OnFavouriteButtonChanged(on); });
}

void ModSelectScrollViewItem::OnDestroy()
{
    if (descriptionButton)
        descriptionButton->onClick.RemoveListener(clickListener);
    if (favouriteButton)
        favouriteButton->onValueChanged.RemoveListener(favouriteListener);
}

void ModSelectScrollViewItem::OnDescriptionButtonClick()
{
    if (soundsManager)
        soundsManager->PlayClick();
    // The click sound has already been requested by the time this check can throw.
    if (!windowsManager)
        throw std::logic_error("The mods list entry " + Owner().Path() + " has no windows manager.");
    windowsManager->ShowModDescriptionScreen(modId);
}

void ModSelectScrollViewItem::OnFavouriteButtonChanged(bool favourite)
{
    if (soundsManager)
        soundsManager->PlayClick();
    MarkFavourite(favouriteButton, favourites, appCore, modId, favourite);
}

} // namespace CoreV2::UI::Items
