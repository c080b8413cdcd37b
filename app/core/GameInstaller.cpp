/*
 * Puts the app's shared services into the container that injected fields are filled from, finding
 * them as components on two scene objects. CheckNeeds reports a scene that lacks them, and
 * InstallBindings does the binding and may run more than once. The favourites are the one service
 * created and owned here.
 */
#include "app/core/GameInstaller.h"

#include "app/ads/AdsManager.h"
#include "app/catalogue/LiveCatalogue.h"
#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"

#include <stdexcept>

namespace CoreV2::Core {

void GameInstaller::Visit(platform::Fields& f)
{
    f.Required("appCore", appCore);
    f.Field("adsManager", adsManager);
}

void GameInstaller::CheckNeeds(const platform::Needs& need) const
{
    need.Require(appCore->GetComponent<AppCore>() && appCore->GetComponent<WindowsManager>() &&
                     appCore->GetComponent<SoundsManager>() && appCore->GetComponent<MinecraftPlugin>(),
                 "appCore", "the core object, carrying AppCore, WindowsManager, SoundsManager and MinecraftPlugin");
    // A scene may leave adsManager out, but an object named there must carry the component.
    need.Require(!adsManager || adsManager->GetComponent<Ads::AdsManager>(), "adsManager",
                 "the ads object, carrying AdsManager");
}

void GameInstaller::InstallBindings(platform::DiContainer& container)
{
    // The bindings below dereference appCore, so a missing object stops here with a message that
    // names the field.
    if (!appCore)
        throw std::logic_error("GameInstaller has no core object: set appCore in the scene.");
    BindFromComponentOn<AppCore>(container, *appCore);
    BindFromComponentOn<WindowsManager>(container, *appCore);
    BindFromComponentOn<SoundsManager>(container, *appCore);
    BindFromComponentOn<MinecraftPlugin>(container, *appCore);
    // Optional: the core's own tests run without an online catalogue.
    if (auto* live = appCore->GetComponent<LiveCatalogue>()) {
        container.Bind<LiveCatalogue>(*live);
        // AppCore's optional catalogue field asks for this type. Without this binding it stays
        // null, and AppCore knows the built-in mods only.
        container.Bind<Catalogue>(live->Model());
    }
    if (adsManager)
        BindFromComponentOn<Ads::AdsManager>(container, *adsManager);
    // Read once: the scene loader's check binds before the scene starts, with the same store.
    if (auto* store = container.Resolve<platform::PreferencesStore>()) {
        // A later call binds the object made by the first one. Creating another would destroy the
        // one already handed out.
        if (!favourites)
            favourites = std::make_unique<FavouriteAddons>(*store);
        container.Bind<FavouriteAddons>(*favourites);
    }
}

} // namespace CoreV2::Core
