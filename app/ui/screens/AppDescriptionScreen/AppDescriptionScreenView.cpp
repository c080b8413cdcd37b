#include "app/ui/screens/AppDescriptionScreen/AppDescriptionScreenView.h"

#include "app/mods/ModImagesSO.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"

namespace CoreV2::UI::AppDescriptionScreen {

void AppDescriptionScreenView::Visit(platform::Fields& f)
{
    BaseScreenViewWithHeader::Visit(f);
    f.Field("versionsButton", versionsButton);
    f.Field("installButton", installButton);
    f.Field("contentScroll", contentScroll);
    f.Field("contentSizeFitter", contentSizeFitter);
    f.Field("imagesData", imagesData);
    f.Field("itemPrefab", itemPrefab);
    f.Field("waitPage", waitPage);
    f.Field("headerText", headerText);
    f.Field("descriptionText", descriptionText);
    f.Field("scrollSnap", scrollSnap);
    f.Field("installedBadge", installedBadge);
}

} // namespace CoreV2::UI::AppDescriptionScreen
