#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"

namespace CoreV2::UI::InstallScreen {

void InstallScreenViewBase::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Required("backButton", backButton);
    f.Field("rateUsButton", rateUsButton);
}

void InstallScreenView::Visit(platform::Fields& f)
{
    InstallScreenViewBase::Visit(f);
    f.Required("installModButton", installModButton);
    f.Required("installModManuallyButton", installModManuallyButton);
    f.Required("downloadPanel", downloadPanel);
    f.Required("downloadText", downloadText);
    f.Required("downloadFill", downloadFill);
    f.Required("downloadFigures", downloadFigures);
    f.Required("retryButton", retryButton);
}

void InstallResultScreenView::Visit(platform::Fields& f)
{
    InstallScreenViewBase::Visit(f);
    f.Required("backToModsButton", backToModsButton);
    f.Field("title", title);
    f.Field("badge", badge);
    f.Field("failedBadge", failedBadge);
    f.Field("heading", heading);
    f.Field("failedText", failedText);
    f.Field("handedOverText", handedOverText);
    f.Field("savedText", savedText);
    f.Field("savedWhere", savedWhere);
    f.Field("savedWherePath", savedWherePath);
    f.Field("alsoNeeds", alsoNeeds);
    f.Field("alsoNeedsNames", alsoNeedsNames);
}

} // namespace CoreV2::UI::InstallScreen
