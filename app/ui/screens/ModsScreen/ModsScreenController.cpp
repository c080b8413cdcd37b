#include "app/ui/screens/ModsScreen/ModsScreenController.h"

#include "app/ui/items/ModFilters.h"
#include "platform/runtime/Fields.h"

namespace CoreV2::UI {

void ModsScreenController::Visit(platform::Fields& f)
{
    BaseScreenControllerWithClose::Visit(f);
    f.Field("filters", filters);
}

void ModsScreenController::OnBackKey()
{
    if (filters && filters->CloseChoices())
        return;
    BaseScreenControllerWithClose::OnBackKey();
}

} // namespace CoreV2::UI
