#include "platform/host/PlatformComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void RegisterPlatformComponents(ComponentRegistry& registry)
{
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<RectMask2D>("RectMask2D");
}

} // namespace platform
