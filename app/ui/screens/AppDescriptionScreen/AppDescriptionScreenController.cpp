/*
 * Runs the description page around one shared value, modId. Init sets it, picks an online entry or
 * a built-in image set, then rebuilds gallery, texts and buttons; Enabled restores the same things
 * when the page returns without Init, leaving the gallery to Update. Arriving pictures and updater
 * outcomes lead back into the same refresh methods, which look the online entry up again by modId
 * instead of keeping a pointer to it. The install button leads either straight to the install page
 * or through the ad popup and the timed wait.
 */
#include "app/ui/screens/AppDescriptionScreen/AppDescriptionScreenController.h"

#include "app/catalogue/AddonDownload.h"
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueTime.h"
#include "app/catalogue/FavouriteAddons.h"
#include "app/catalogue/LiveCatalogue.h"
#include "app/core/AppCore.h"
#include "app/mods/MinecraftPlugin.h"
#include "app/mods/ModImagesSO.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/items/FavouriteHeart.h"
#include "app/ui/items/FileSizeText.h"
#include "app/ui/items/InstallStateLabels.h"
#include "app/ui/items/ScrollSnapImage.h"
#include "app/ui/screens/AppDescriptionScreen/AppDescriptionScreenView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/base/Time.h"
#include "platform/base/TypeName.h"
#include "platform/files/PrivateStorage.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"

#include <stdexcept>
#include <string>

using platform::Log;

namespace CoreV2::UI::AppDescriptionScreen {

void AppDescriptionScreenController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<AppDescriptionScreenView>(*this);
}

void AppDescriptionScreenController::Visit(platform::Fields& f)
{
    BaseScreenControllerWithHeader::Visit(f);
    f.Inject("appCore", appCore);
    f.InjectRequired("localization", localization);
    f.Inject("catalogue", catalogue);
    f.Inject("live", live);
    f.Inject("favourites", favourites);
    f.Inject("bridge", bridge);
    f.Inject("storage", storage);
}

void AppDescriptionScreenController::Awake()
{
    BaseScreenControllerWithHeader::Awake();
    // The cast and the carousel are checked once here, because the gallery methods dereference
    // both without a test of their own.
    currentView = dynamic_cast<AppDescriptionScreenView*>(view);
    if (!currentView || !currentView->ScrollSnap())
        throw std::logic_error("The description page on " + Owner().Path() +
                               " needs a description view with its gallery carousel.");
    // This listener lasts from Awake to OnDestroy, apart from the Subscribe and Unsubscribe pair.
    // It ignores which picture arrived: ShowScreenshots goes through the panels again and fills
    // those whose picture is there.
    if (live && live->Pictures())
        pictureListener = live->Pictures()->Arrived.AddListener([this](const std::string&) { ShowScreenshots(); });
}

void AppDescriptionScreenController::OnDestroy()
{
    if (live && live->Pictures())
        live->Pictures()->Arrived.RemoveListener(pictureListener);
    BaseScreenControllerWithHeader::OnDestroy();
}

void AppDescriptionScreenController::Subscribe()
{
    listeners.Add(currentView->InstallButton(), [this] { OnInstallButtonClick(); });
    listeners.Add(currentView->VersionsButton(), [this] { OnVersionsButtonClick(); });
    listeners.Add(currentView->OpenSavedButton(), [this] { OnOpenSavedButtonClick(); });
    if (auto* heart = currentView->FavouriteButton())
        listeners.Add(&heart->onValueChanged, [this](bool on) { OnFavouriteButtonChanged(on); });
    // The network may come back, or go, while the page shows: the install button follows each update's outcome.
    if (live && live->Updater())
        outcomeListener = live->Updater()->OutcomeChanged.AddListener([this] { ShowInstalledBadge(); });
}

void AppDescriptionScreenController::Unsubscribe()
{
    listeners.RemoveAll();
    // The updater's event is not held by listeners, so RemoveAll does not cover it and it needs
    // its own removal.
    if (live && live->Updater())
        live->Updater()->OutcomeChanged.RemoveListener(outcomeListener);
}

void AppDescriptionScreenController::Enabled()
{
    BaseScreenControllerWithHeader::Enabled();
    // A show starts from the same scroll position, wherever the last visit left the content.
    if (auto* scroll = currentView->ContentScroll())
        scroll->SetNormalizedPosition({0, 1});
    StartJob(UpdateContentSizeFitter());
    // TimerCoroutine switches the overlay on and leaves it on when it opens the install page, so
    // the next show has to take it away.
    if (auto* wait = currentView->WaitPage())
        wait->SetActive(false);
    // Back from an install, the page shows again without a new Init.
    ShowInstalledBadge();
    // A show without Init sets no texts by itself; this job does it one frame later.
    StartJob(DoWithDelayJob());
    // A page closed earlier (its gallery emptied) may come back by going back, without an Init to build it again.
    // Init, when it follows, builds it; else Update does, before the frame is drawn.
    galleryOwed = true;
}

void AppDescriptionScreenController::Update()
{
    if (!galleryOwed)
        return;
    // The flag drops before the build, so there is one attempt per show. An entry without
    // screenshots would otherwise be tried again on the next frames, since its panel count stays
    // 0.
    galleryOwed = false;
    // Panels still present mean the page was left without being closed; building now would append
    // a second copy of them.
    if (currentView->ScrollSnap()->NumberOfPanels() == 0)
        InitializeScrollSnap();
}

void AppDescriptionScreenController::Init(const PageConfig& cfg)
{
    // NOTE: this and the panel count below are how description_page.script sees Init run; keep their form.
    Log::Warning("INIT -> " + platform::TypeNameOf<PageConfig>());
    // Set before anything else, because the catalogue lookups, the texts and the badge below all
    // read modId.
    modId = cfg.RequiredData<int>("id");
    const auto& sets = currentView->ImagesData();
    // An online id needs no image set, so currData is cleared. A built-in id must be an index into
    // the sets: with 5 sets, 0 to 4 pass and 5 is logged as incorrect. The size is cast to int
    // before the subtraction so that an empty list gives -1, which rejects id 0, where an unsigned
    // size would wrap to a huge limit.
    if (catalogue && catalogue->IsOnline(modId))
        currData = nullptr;
    else if (modId < 0 || modId > static_cast<int>(sets.size()) - 1 || !sets[static_cast<size_t>(modId)])
        Log::Error("Incorrect page ID -> " + std::to_string(modId));
    else
        currData = sets[static_cast<size_t>(modId)];
    Log::Warning("INIT -> " + std::to_string(currentView->ScrollSnap()->NumberOfPanels()));
    // InitializeScrollSnap only appends, so the panels of the page shown before must go first.
    CleanScrollSnap();
    InitializeScrollSnap();
    // The gallery has just been built, which settles what Enabled left owed; Update then has
    // nothing to do.
    galleryOwed = false;
    SetTexts();
    ShowInstalledBadge();
}

void AppDescriptionScreenController::ShowInstalledBadge()
{
    // Empty when the mod has no install on record or there is no app core; both read as not
    // installed in the badge and the label.
    std::optional<InstalledAddons::Way> way = appCore ? appCore->ModInstallWay(modId) : std::nullopt;
    Items::ShowInstallBadge(currentView->InstalledBadge(), way);
    // An online entry's file cannot be fetched while the server cannot be reached: unless an earlier download
    // brought it whole, the button says so and waits.
    const CatalogueEntry* entry = catalogue ? catalogue->Online(modId) : nullptr;
    // All the conditions must hold together: an online entry, a last update that ended Offline,
    // and no finished download of the entry's file. A built-in mod has no entry and so is never
    // held back. Without storage a finished download cannot be shown to exist, so the entry counts
    // as offline.
    bool offline =
        entry && live && live->Updater() && live->Updater()->LastOutcome() == CatalogueUpdater::Outcome::Offline &&
        !(storage &&
          AddonDownload::IsFinished(storage->Root() / AddonDownload::Folder, catalogue->AddressOf(entry->File())));
    if (auto* install = currentView->InstallButton()) {
        install->SetInteractable(!offline);
        // Being offline comes first: a mod that has an install way but whose file cannot be
        // fetched reads "install_needs_network", not the install-again text.
        Items::SetLabelKey(install->Owner(), offline ? "install_needs_network"
                                             : way   ? Items::InstallAgainKey
                                                     : Items::InstallKey);
    }
    // Opening takes the bridge, and knowing that there is a copy takes the app core; the button
    // hides when either is missing.
    if (auto* open = currentView->OpenSavedButton())
        open->Owner().SetActive(bridge && appCore && appCore->IsModInstalledOrSaved(modId));
    Items::ShowFavourite(currentView->FavouriteButton(), favourites, appCore, modId);
}

void AppDescriptionScreenController::OnCloseEvent()
{
    // NOTE: description_page.script matches it to see the way out taken (close button or back key); keep its form.
    Log::Warning("ON CLOSE");
    // Emptied before the base class closes the page. If the page comes back without Init, Enabled
    // marks the gallery as owed and Update finds 0 panels and rebuilds it.
    CleanScrollSnap();
    BaseScreenControllerWithHeader::OnCloseEvent();
}

void AppDescriptionScreenController::OnInstallButtonClick()
{
    PlayClick();
    // The video paid for this version already: the same file again costs nothing.
    if (appCore && appCore->IsModInstalled(modId)) {
        Log::Info("The add-on's version was installed from the app before; no video is asked for again.");
        Windows().ShowInstallModScreen(modId);
        return;
    }
    // The popup may call this on an ad network's thread: it only hands the wait to the UI thread. The wait is for
    // this mod, whichever the page shows when it ends.
    Windows().ShowWatchAdPopup(GetEngine().Dispatcher().OnUiThreadWhileAlive(
                                   *this, [this, watchedFor = modId] { StartJob(TimerCoroutine(watchedFor)); }),
                               nullptr);
}

void AppDescriptionScreenController::OnVersionsButtonClick()
{
    PlayClick();
    Windows().ShowVersionsPopup(modId);
}

void AppDescriptionScreenController::OnFavouriteButtonChanged(bool favourite)
{
    PlayClick();
    Items::MarkFavourite(currentView->FavouriteButton(), favourites, appCore, modId, favourite);
}

void AppDescriptionScreenController::OnOpenSavedButtonClick()
{
    PlayClick();
    if (!bridge || !appCore)
        return;
    // Two failures get two messages: an error returned by the call itself tells that the copy is
    // gone, while a cause handed to this callback tells that the copy could not be opened.
    auto notOpened = [this](const std::string& cause) {
        Log::Error("The saved add-on could not be opened: " + cause);
        Windows().ShowUniversalMessage(std::string(ModTextKeys::SavedFileNotOpened));
    };
    platform::Status opened = bridge->OpenSavedCopy(appCore->GetModDescription(modId).fileName, notOpened);
    if (!opened) {
        Log::Warning(opened.GetError().Message());
        Windows().ShowUniversalMessage(std::string(ModTextKeys::SavedFileGone));
    }
}

// Appends panels for the current modId and expects an empty gallery; Init cleans it first and
// Update checks the count. An online entry takes precedence over currData.
void AppDescriptionScreenController::InitializeScrollSnap()
{
    platform::ScrollSnap& gallery = *currentView->ScrollSnap();
    if (const CatalogueEntry* online = catalogue ? catalogue->Online(modId) : nullptr) {
        // Panels are added for all the screenshots before any picture is looked up, so index i in
        // onlinePanels stays screenshot i even while some pictures are still to come.
        for (size_t i = 0; i < online->Screenshots().size(); ++i)
            onlinePanels.emplace_back(&gallery.AddToBack(currentView->ItemPrefab()));
        ShowScreenshots();
        return;
    }
    // Only an id that was never valid leaves no image set; the gallery then stays empty.
    if (!currData)
        return;
    // Built-in sprites are at hand right away, so these panels are filled on the spot and not kept
    // in onlinePanels.
    for (int i = 0; i < currData->Count(); ++i) {
        platform::GameObject& panel = gallery.AddToBack(currentView->ItemPrefab());
        auto* item = panel.GetComponent<Items::ScrollSnapImage>();
        // A template without the component stops the build here, while ShowScreenshots just passes
        // over such a panel.
        if (!item)
            throw std::logic_error("The gallery panel template of " + Owner().Path() + " has no ScrollSnapImage.");
        item->SetImage(currData->GetByID(i));
    }
}

void AppDescriptionScreenController::CleanScrollSnap()
{
    platform::ScrollSnap& gallery = *currentView->ScrollSnap();
    while (gallery.NumberOfPanels() > 0)
        gallery.RemoveFromBack();
    // Old references must go with their panels, or the next entry's screenshots would be matched
    // to them by index.
    onlinePanels.clear();
    // NOTE: description_page.script and back_after_install.script match it (0: the gallery was emptied); keep its form.
    Log::Warning("CLEAN -> " + std::to_string(gallery.NumberOfPanels()));
}

void AppDescriptionScreenController::ShowScreenshots()
{
    const CatalogueEntry* online = catalogue ? catalogue->Online(modId) : nullptr;
    if (!online || !live)
        return;
    // The entry is looked up afresh and its list may differ in length from the panels built
    // earlier, so both limits apply: 3 panels and 2 screenshots fill the first two panels.
    for (size_t i = 0; i < onlinePanels.size() && i < online->Screenshots().size(); ++i) {
        auto* panel = onlinePanels[i].Get();
        // The panels are held weakly, so one that has been destroyed gives null here and is
        // skipped.
        auto* item = panel ? panel->GetComponent<Items::ScrollSnapImage>() : nullptr;
        if (!item)
            continue;
        // A picture not held yet leaves the panel as it is; the listener set in Awake calls this
        // method again when one arrives.
        if (auto sprite = live->Picture(online->Screenshots()[i]))
            item->SetImage(*sprite);
    }
}

void AppDescriptionScreenController::SetTexts()
{
    bool online = catalogue && catalogue->IsOnline(modId);
    // For a built-in mod this stays empty and unused: its title and description come from the
    // localization table by id.
    Catalogue::Texts texts = online ? catalogue->TextsFor(modId, *localization) : Catalogue::Texts{};
    if (auto* header = currentView->HeaderText())
        header->SetText(online ? texts.title : localization->GetString(ModTextKeys::Table, ModTextKeys::Title(modId)));
    if (auto* description = currentView->DescriptionText())
        description->SetText(online ? texts.description
                                    : localization->GetString(ModTextKeys::Table, ModTextKeys::Description(modId)));
    SetDetails();
}

void AppDescriptionScreenController::SetDetails()
{
    const CatalogueEntry* online = catalogue ? catalogue->Online(modId) : nullptr;
    auto* details = currentView->DetailsText();
    if (details)
        details->Owner().SetActive(online != nullptr);
    // Empty for a built-in mod and for an entry with no change notes; in both cases the heading
    // and the text are hidden together.
    std::string changes = online ? catalogue->TextsFor(modId, *localization).changes : std::string();
    if (auto* title = currentView->ChangesTitle())
        title->SetActive(!changes.empty());
    if (auto* text = currentView->ChangesText()) {
        text->Owner().SetActive(!changes.empty());
        text->SetText(changes);
    }
    // The return comes after the hiding above, so going from an online entry to a built-in mod
    // still removes the old details.
    if (!online || !details)
        return;
    // The day is enough, and reads the same in every language.
    std::string date = FormatCatalogueTime(online->Updated()).substr(0, 10);
    details->SetArgument("author", std::string(online->Author()));
    details->SetArgument("version", std::string(online->Version()));
    details->SetArgument("size", Items::FileSizeText(online->File().size));
    details->SetArgument("updated", date);
}

platform::Job AppDescriptionScreenController::UpdateContentSizeFitter()
{
    platform::ContentSizeFitter* fitter = currentView->ContentSizeFitter();
    if (!fitter)
        co_return;
    // The fitter stays off while this frame's changes go in, such as texts set by an Init that
    // follows the show, and is switched on again at the end of the frame.
    fitter->SetEnabled(false);
    co_await platform::Wait::EndOfFrame();
    fitter->SetEnabled(true);
}

platform::Job AppDescriptionScreenController::DoWithDelayJob()
{
    co_await platform::Wait::NextFrame();
    // Uses modId as it stands after the wait, so an Init that ran in between is taken into
    // account.
    SetTexts();
}

void AppDescriptionScreenController::OnBackKey()
{
    // Leaving during the wait would drop the user out between the ad and the install page.
    if (waiting)
        return;
    BaseScreenControllerWithHeader::OnBackKey();
}

platform::Job AppDescriptionScreenController::TimerCoroutine(int watchedFor)
{
    constexpr float WaitSeconds = 3;
    waiting = true;
    if (auto* wait = currentView->WaitPage())
        wait->SetActive(true);
    platform::RectTransform* bar = currentView->WaitProgress();
    // The frame's time is added after the job resumes. With frames of 0.5 seconds the bar is set
    // at 0, 0.5 and so on up to 2.5, a last fill of about 0.83; at 3 the loop ends without drawing
    // a full bar. The time runs on even when there is no bar.
    for (float waited = 0; waited < WaitSeconds; waited += platform::Time::DeltaTime()) {
        if (bar)
            bar->anchorMax.x = waited / WaitSeconds;
        co_await platform::Wait::NextFrame();
    }
    // Cleared before the install page opens, so the back key works again if the user returns here.
    waiting = false;
    Windows().ShowInstallModScreen(watchedFor);
}

} // namespace CoreV2::UI::AppDescriptionScreen
