#pragma once

// The description page's widgets and data: the texts, the gallery carousel and its panel template, the image sets
// (one per mod id), the scrolled content with its fitter, the versions and install buttons, the wait overlay, the
// "installed" badge, the favourite heart and the button that opens the saved copy.

#include "app/ui/windows/BaseScreenViewWithClose.h"
#include "platform/runtime/PrefabRef.h"

#include <vector>

namespace platform {
class Button;
class ContentSizeFitter;
class GameObject;
class Label;
class LocalizedLabel;
class RectTransform;
class ScrollRect;
class ScrollSnap;
class Toggle;
} // namespace platform

class ModImagesSO;

namespace CoreV2::UI::AppDescriptionScreen {

class AppDescriptionScreenView : public BaseScreenViewWithHeader {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* VersionsButton() const { return versionsButton; }
    platform::Button* InstallButton() const { return installButton; }
    platform::ScrollRect* ContentScroll() const { return contentScroll; }
    platform::ContentSizeFitter* ContentSizeFitter() const { return contentSizeFitter; }
    const std::vector<ModImagesSO*>& ImagesData() const { return imagesData; }
    const platform::PrefabRef& ItemPrefab() const { return itemPrefab; }
    platform::GameObject* WaitPage() const { return waitPage; }
    // The wait overlay's bar fill, stretched as the wait goes on.
    platform::RectTransform* WaitProgress() const { return waitProgress; }
    platform::Label* HeaderText() const { return headerText; }
    platform::Label* DescriptionText() const { return descriptionText; }
    platform::ScrollSnap* ScrollSnap() const { return scrollSnap; }
    platform::GameObject* InstalledBadge() const { return installedBadge; }
    // An online entry's line of author, version, size and date, and its "what is new" heading and text.
    platform::LocalizedLabel* DetailsText() const { return detailsText; }
    platform::GameObject* ChangesTitle() const { return changesTitle; }
    platform::Label* ChangesText() const { return changesText; }
    platform::Toggle* FavouriteButton() const { return favouriteButton; }
    platform::Button* OpenSavedButton() const { return openSavedButton; }

private:
    platform::Button* versionsButton = nullptr;
    platform::Button* installButton = nullptr;
    platform::ScrollRect* contentScroll = nullptr;
    platform::ContentSizeFitter* contentSizeFitter = nullptr;
    std::vector<ModImagesSO*> imagesData;
    platform::PrefabRef itemPrefab;
    platform::GameObject* waitPage = nullptr;
    platform::RectTransform* waitProgress = nullptr;
    platform::Label* headerText = nullptr;
    platform::Label* descriptionText = nullptr;
    platform::ScrollSnap* scrollSnap = nullptr;
    platform::GameObject* installedBadge = nullptr;
    platform::LocalizedLabel* detailsText = nullptr;
    platform::GameObject* changesTitle = nullptr;
    platform::Label* changesText = nullptr;
    platform::Toggle* favouriteButton = nullptr;
    platform::Button* openSavedButton = nullptr;
};

} // namespace CoreV2::UI::AppDescriptionScreen
