#pragma once

// The description page of one mod: its title and description, a gallery of its screenshots, and the road to the
// install page (watch-ad popup, then a 3-second wait behind an overlay) or to the versions popup. Init builds the
// gallery from empty with the image set of the page's "id"; an id without an image set keeps the set used before
// (an empty gallery when there was none). An online entry (Catalogue) shows its own texts, its details and one
// panel per screenshot, a placeholder until the picture cache has the screenshot (and for good when it fails). Returning by going back keeps gallery and texts; closing empties the
// gallery, and a closed page shown again by going back builds it anew from the set it showed. The wait is modal
// (its overlay takes the taps, the back key does nothing) and shows its progress; it opens the install page of the
// mod the ad was watched for, whatever the page shows by then. The file the user paid for with a video stays theirs:
// while the mod's current version is the one installed or saved from the app, the install button opens the install
// page at once, without the popup; another version asks for the video again. A mod installed or saved in any
// version offers to open its saved copy with the system, and says so when the copy is gone. The heart marks the
// mod a favourite. UI thread only, except the install continuation, which any thread may call.

#include "app/ui/windows/BaseScreenControllerWithClose.h"
#include "app/ui/windows/Subscriptions.h"
#include "platform/base/Event.h"
#include "platform/jobs/Job.h"
#include "platform/runtime/GameObject.h"

#include <string>
#include <vector>

class Catalogue;
class FavouriteAddons;
class LiveCatalogue;
class MinecraftPlugin;
class ModImagesSO;

namespace platform {
class Localization;
}

namespace CoreV2::Core {
class AppCore;
}

namespace CoreV2::UI::AppDescriptionScreen {

class AppDescriptionScreenView;

class AppDescriptionScreenController : public BaseScreenControllerWithHeader {
public:
    void Visit(platform::Fields& f) override;
    void Init(const PageConfig& cfg) override;
    void OnCloseEvent() override;
    // Closes the page, except during the wait.
    void OnBackKey() override;

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void OnDestroy() override;
    void Enabled() override;
    void Update() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    void OnInstallButtonClick();
    void OnVersionsButtonClick();
    void OnFavouriteButtonChanged(bool favourite);
    void OnOpenSavedButtonClick();
    void InitializeScrollSnap();
    void CleanScrollSnap();
    // Hands each online panel its screenshot if it is stored by now.
    void ShowScreenshots();
    void SetTexts();
    // An online entry's author, version, size, date and what is new; hidden for a built-in one.
    void SetDetails();
    // Shown while the mod's packaged file is the one installed from the app ("Saved" or "Installed", by the way),
    // when the install button reads "Install again"; with it the heart and the button that opens the saved copy.
    void ShowInstalledBadge();
    platform::Job UpdateContentSizeFitter();
    platform::Job DoWithDelayJob();
    platform::Job TimerCoroutine(int watchedFor);

    AppDescriptionScreenView* currentView = nullptr;
    const ModImagesSO* currData = nullptr;
    int modId = 0;
    bool waiting = false;
    bool galleryOwed = false;
    Subscriptions listeners;
    // An online entry's panels, in its screenshots' order.
    std::vector<platform::Weak<platform::GameObject>> onlinePanels;
    platform::Event<const std::string&>::ListenerId pictureListener = 0;
    Core::AppCore* appCore = nullptr;
    // Optional: without it every id is a built-in one.
    Catalogue* catalogue = nullptr;
    LiveCatalogue* live = nullptr;
    // Optional both: without them the page has no heart and opens no saved copy.
    FavouriteAddons* favourites = nullptr;
    MinecraftPlugin* bridge = nullptr;
    platform::Localization* localization = nullptr;
};

} // namespace CoreV2::UI::AppDescriptionScreen
