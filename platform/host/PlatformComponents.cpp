#include "platform/host/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/SnapEffectCarousel.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

void RegisterPlatformComponents(ComponentRegistry& registry)
{
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<Image>("Image");
    registry.Register<Label>("Label");
    registry.Register<LocalizedLabel>("LocalizedLabel");
    registry.Register<Button>("Button");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<Toggle>("Toggle");
    registry.Register<TextField>("TextField");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<RecyclingList>("RecyclingList");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<ScrollSnap>("ScrollSnap");
    registry.Register<SnapEffectCarousel>("SnapEffectCarousel");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<BoxCollider>("BoxCollider");
}

} // namespace platform
