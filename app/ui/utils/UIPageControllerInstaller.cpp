#include "app/ui/utils/UIPageControllerInstaller.h"

#include "platform/scene/Fields.h"

namespace CoreV2::UI {

void UIPageControllerInstaller::Visit(platform::Fields& f) { f.Field("maxCountShowed", maxCountShowed); }

void UIPageControllerInstaller::InstallBindings(platform::DiContainer& container)
{
    controller = std::make_unique<UIPageController>(maxCountShowed);
    container.Bind<UIPageController>(*controller);
}

} // namespace CoreV2::UI
