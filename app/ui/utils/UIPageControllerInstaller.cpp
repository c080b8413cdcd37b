#include "app/ui/utils/UIPageControllerInstaller.h"

#include "platform/runtime/Fields.h"
#include "platform/scene/Needs.h"

namespace CoreV2::UI {

void UIPageControllerInstaller::Visit(platform::Fields& f) { f.Field("maxCountShowed", maxCountShowed); }

void UIPageControllerInstaller::CheckNeeds(const platform::Needs& need) const
{
    need.Require(maxCountShowed >= 1, "maxCountShowed", "a whole number of pages, at least 1");
}

void UIPageControllerInstaller::InstallBindings(platform::DiContainer& container)
{
    controller = std::make_unique<UIPageController>(maxCountShowed);
    container.Bind<UIPageController>(*controller);
}

} // namespace CoreV2::UI
