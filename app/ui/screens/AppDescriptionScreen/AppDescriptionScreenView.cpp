/*
 * Binds the description page's widgets, panel template and image sets to fields that the getters
 * hand out. It holds no logic: the controller fills the widgets and listens to the buttons.
 * Entries bound with Field may be left null, as the wait overlay or the details line can be.
 */
#include "app/ui/screens/AppDescriptionScreen/AppDescriptionScreenView.h"

#include "app/mods/ModImagesSO.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"

namespace CoreV2::UI::AppDescriptionScreen {

void AppDescriptionScreenView::Visit(platform::Fields& f)
{
    BaseScreenViewWithHeader::Visit(f);
    f.Field("versionsButton", versionsButton);
    f.Required("installButton", installButton);
    f.Field("contentScroll", contentScroll);
    f.Field("contentSizeFitter", contentSizeFitter);
    // The controller uses a built-in mod's id as the index here, so order matters: id 2 shows the
    // set at position 2, and a null entry makes its id count as incorrect.
    f.Required("imagesData", imagesData, 1);
    f.Required("itemPrefab", itemPrefab);
    f.Field("waitPage", waitPage);
    f.Field("waitProgress", waitProgress);
    f.Required("headerText", headerText);
    f.Required("descriptionText", descriptionText);
    f.Required("scrollSnap", scrollSnap);
    f.Field("installedBadge", installedBadge);
    f.Field("detailsText", detailsText);
    f.Field("changesTitle", changesTitle);
    f.Field("changesText", changesText);
    f.Field("favouriteButton", favouriteButton);
    f.Field("openSavedButton", openSavedButton);
}

} // namespace CoreV2::UI::AppDescriptionScreen
