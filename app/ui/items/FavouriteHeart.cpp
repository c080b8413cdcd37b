#include "app/ui/items/FavouriteHeart.h"

#include "app/catalogue/FavouriteAddons.h"
#include "app/core/AppCore.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Toggle.h"

namespace CoreV2::UI::Items {

void ShowFavourite(platform::Toggle* heart, const FavouriteAddons* favourites, const Core::AppCore* appCore, int modId)
{
    if (!heart)
        return;
    std::optional<std::string> id = favourites && appCore ? appCore->CatalogueId(modId) : std::nullopt;
    if (heart->Owner().ActiveSelf() != id.has_value())
        heart->Owner().SetActive(id.has_value());
    if (id)
        heart->SetIsOnWithoutNotify(favourites->Contains(*id));
}

void MarkFavourite(platform::Toggle* heart, FavouriteAddons* favourites, const Core::AppCore* appCore, int modId,
                   bool favourite)
{
    if (std::optional<std::string> id = favourites && appCore ? appCore->CatalogueId(modId) : std::nullopt)
        favourites->Set(*id, favourite);
    ShowFavourite(heart, favourites, appCore, modId);
}

} // namespace CoreV2::UI::Items
