#include "app/core/AppComponents.h"

#include "app/ui/windows/WindowsManager.h"

void RegisterAppComponents(platform::ComponentRegistry& registry)
{
    registry.Register<WindowsManager>("WindowsManager");
}
