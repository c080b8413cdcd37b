/*
 * Start builds the second network's adapter, reads the stored consent, passes it to that network
 * and then initialises the first network's SDK. The loads the manager starts itself wait for that
 * completion: HandleInitCompleteAction, back on the UI thread, creates the app-open holder when
 * allowed and starts the interstitial and rewarded loads. The public calls check the thread and
 * delegate to the format parts, which come back for identifiers, requests and PostToUi. Start
 * fills isAdmobNpa before initialisation begins, so those first loads carry the stored choice.
 */
#include "app/ads/AdsManager.h"

#include "app/ads/AdmobKeysSO.h"
#include "app/ads/AppopenAd.h"
#include "app/ads/UnityAdsManager.h"
#include "app/core/AppCore.h"
#include "app/core/StoredPreferences.h"
#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/MobileAds.h"
#include "platform/ads/admob/MobileAdsEventExecutor.h"
#include "platform/ads/unity/Advertisement.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/scene/Needs.h"

#include <stdexcept>
#include <utility>

namespace CoreV2::Ads {

using platform::admob::MobileAdsEventExecutor;

namespace {

// Resolves the store on each call instead of keeping a pointer to it, and throws when none is
// registered, so callers need no null check.
Core::StoredPreferences Preferences(platform::Engine& engine)
{
    auto* store = engine.Container().Resolve<platform::PreferencesStore>();
    if (!store)
        throw std::logic_error("AdsManager needs the preferences store.");
    return Core::StoredPreferences(*store);
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr members point to types the
// header only forward-declares; deleting them needs the full definitions included above.
AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::Visit(platform::Fields& f)
{
    f.Field("popupDelay", popupDelay);
    f.Field("admobAppKeys", admobAppKeys);
    f.Field("unityAdsId", unityAdsId);
    f.Inject("appCore", appCore);
}

void AdsManager::CheckNeeds(const platform::Needs& need) const
{
    // Both bounds are inclusive: 0.5 passes, 0.4 does not, and a NaN fails both comparisons. The
    // range text is a literal, so it has to be edited together with the two constants.
    need.Require(popupDelay >= MinPopupDelay && popupDelay <= MaxPopupDelay, "popupDelay", "seconds from 0.5 to 3600");
}

// If the manager is gone by the next frame, the work is dropped without a report, so nothing that
// must happen regardless may be posted here.
void AdsManager::PostToUi(const platform::Weak<AdsManager>& self, std::function<void(AdsManager&)> work)
{
    MobileAdsEventExecutor::ExecuteInUpdateWhileAlive(self, std::move(work));
}

// Configuration and consent ------------------------------------------------------------------------------------

const AdmobKeysSO& AdsManager::Keys() const
{
    if (!admobAppKeys)
        throw std::logic_error("AdsManager has no AdMob identifiers: set admobAppKeys in the scene.");
    return *admobAppKeys;
}

void AdsManager::Start()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Called only for its throw: a scene without identifiers fails here, before either network is
    // touched.
    Keys();
    unityAdsManager = std::make_unique<UnityAdsManager>(GetEngine().Jobs(), unityAdsId, false);

    Core::StoredPreferences preferences = Preferences(GetEngine());
    isAdmobNpa = preferences.IsAdmobNpa();
    // Read once and kept for the run. A choice made later, even before the SDK finishes
    // initialising, leaves this false, while NeedShowConsent would already report the new state.
    choiceStoredAtLaunch = !preferences.NeedShowConsent();
    // The second network is initialised (above) before it hears the consent.
    UpdateMetaDataPersonalizeAds(preferences.IsPersonalizeUnityAds());
    interstitials.Start();

    // The completion may come on an SDK thread and after the manager is destroyed, so it captures
    // a weak handle made here on the UI thread, not this.
    platform::Weak<AdsManager> self(this);
    platform::admob::MobileAds::Initialize([self](const platform::admob::InitializationStatus&) {
        PostToUi(self, [](AdsManager& manager) { manager.HandleInitCompleteAction(); });
    });
}

void AdsManager::HandleInitCompleteAction()
{
    // The status goes unread: each format's own failure path covers an SDK that is not ready.
    // The app-open ad waits for a launch that starts with a consent choice stored: until then it could show before
    // the question is answered.
    if (!choiceStoredAtLaunch)
        platform::Log::Info("App open ads start with the next launch: no consent choice is stored yet.");
    else if (!Keys().AppOpenAdId().empty()) {
        // The holder's constructor starts its first load and calls the request lambda at once.
        // Capturing this is sound because the manager owns the holder. The empty-id test above
        // matters, since the holder would replace an empty id with the public test unit.
        appOpenAd = std::make_unique<AppopenAd>(GetEngine().Jobs(), Keys().AppOpenAdId(), OnOpenAdLoadedOnStart,
                                                [this] { return CreateAdRequest(); });
        // An app-open ad on screen is a full-screen ad like the others: the pacing counts from its end.
        appOpenAd->OnShownAdEnded.AddListener([this] { interstitials.StampAdShown(); });
    }
    interstitials.CreateAndLoadInterstitial();
    rewarded.CreateAndLoadRewardedAd();
    // Means that initialisation has completed and the first loads were requested, not that an ad
    // is ready to show.
    isAdmobReady = true;
}

platform::admob::AdRequest AdsManager::CreateAdRequest() const
{
    platform::admob::AdRequest request;
    // The value is copied from the current consent, "0" for personalised and "1" for not; it
    // starts as "1", so a request built before Start asks for non-personalised ads.
    request.AddExtra("npa", isAdmobNpa);
    return request;
}

// Sends one answer under two categories, each in its own MetaData object with its own call. Start
// and SetIsPersonalizeUnityAds both come through here, so the two categories do not diverge.
void AdsManager::UpdateMetaDataPersonalizeAds(bool isPersonalizeAds)
{
    const char* consent = isPersonalizeAds ? "true" : "false";
    platform::unityads::MetaData gdpr("gdpr");
    gdpr.Set("consent", consent);
    platform::unityads::Advertisement::SetMetaData(gdpr);
    platform::unityads::MetaData privacy("privacy");
    privacy.Set("consent", consent);
    platform::unityads::Advertisement::SetMetaData(privacy);
}

void AdsManager::SetIsPersonalizeAdmobAds(bool personalize)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // NOTE: one character assigned, not a C string: GCC 12's -Wrestrict misreads the inlined copy of the latter.
    isAdmobNpa.assign(1, personalize ? '0' : '1');
    // The AdMob choice needs no SDK call, unlike the Unity one: CreateAdRequest reads the member
    // updated above. With personalize false that member is "1" and the next request carries it.
    Preferences(GetEngine()).SetIsPersonalizeAdmobAds(personalize);
}

void AdsManager::SetIsPersonalizeUnityAds(bool personalize)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Preferences(GetEngine()).SetIsPersonalizeUnityAds(personalize);
    UpdateMetaDataPersonalizeAds(personalize);
}

bool AdsManager::NeedShowConsent() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Asks the store on each call, so an answer given during the run counts at once.
    return Preferences(GetEngine()).NeedShowConsent();
}

// Formats ------------------------------------------------------------------------------------------------------

void AdsManager::ShowAdmobInterstitial(std::function<void()> onFinish)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    interstitials.ShowAdmobInterstitial(std::move(onFinish));
}

void AdsManager::CreateAndLoadInterstitial()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    interstitials.CreateAndLoadInterstitial();
}

void AdsManager::LoadAdmobInterstitial(bool withShow, std::function<void()> onFinish)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    interstitials.LoadAdmobInterstitial(withShow, std::move(onFinish));
}

void AdsManager::ShowRewardedAdsCombined(std::function<void()> onResultCallback, std::function<void()> onFailCallback,
                                         std::function<void()> onSkippedCallback)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    rewarded.ShowRewardedAdsCombined(std::move(onResultCallback), std::move(onFailCallback),
                                     std::move(onSkippedCallback));
}

void AdsManager::ShowBannerAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    banner.ShowBannerAd();
}

void AdsManager::HideBannerAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    banner.HideBannerAd();
}

void AdsManager::ShowAppOpenAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // There is no holder before initialisation completes, in a run that began without a stored
    // choice, or when the app-open id is empty; the call then does nothing.
    if (appOpenAd)
        appOpenAd->ShowAd();
}

// Also false while no holder exists, so callers need not know whether app-open ads are in use.
bool AdsManager::IsAppOpenShowing() const { return appOpenAd && appOpenAd->IsShowing(); }

} // namespace CoreV2::Ads
