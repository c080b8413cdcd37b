#include "app/ui/screens/MainMenu/MainMenuView.h"

#include "platform/runtime/Fields.h"
#include "platform/ui/Button.h"

namespace CoreV2::UI::MainMenu {

void MainMenuView::Visit(platform::Fields& f)
{
    BaseScreenView::Visit(f);
    f.Field("modsButton", modsButton);
    f.Field("instructionsButton", instructionsButton);
    f.Field("privacyButton", privacyButton);
    f.Field("settingsButton", settingsButton);
}

} // namespace CoreV2::UI::MainMenu
