#include "app/core/AppComponents.h"

#include "app/ads/AdmobKeysSO.h"
#include "app/ads/AdsManager.h"
#include "app/core/AppCore.h"
#include "app/core/GameInstaller.h"
#include "app/core/SoundsManager.h"
#include "app/mods/ModDescriptionsSO.h"
#include "app/mods/ModImagesSO.h"
#include "app/ui/windows/WindowsManager.h"

void RegisterAppComponents(platform::ComponentRegistry& registry)
{
    registry.Register<WindowsManager>("WindowsManager");
    registry.Register<CoreV2::Core::AppCore>("AppCore");
    registry.Register<CoreV2::Core::GameInstaller>("GameInstaller");
    registry.Register<CoreV2::Core::SoundsManager>("SoundsManager");
    registry.Register<ModDescriptionsSO>("ModDescriptionsSO");
    registry.Register<ModImagesSO>("ModImagesSO");
    registry.Register<CoreV2::Ads::AdsManager>("AdsManager");
    registry.Register<CoreV2::Ads::AdmobKeysSO>("AdmobKeysSO");
}
