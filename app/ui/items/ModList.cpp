#include "app/ui/items/ModList.h"

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueStore.h"
#include "app/catalogue/LiveCatalogue.h"
#include "app/catalogue/WorkerOffload.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/items/InstallStateLabels.h"
#include "app/ui/items/ModSelectScrollViewItem.h"
#include "platform/base/FreeMemory.h"
#include "platform/jobs/BackgroundWorker.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RecyclingList.h"

#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

namespace CoreV2::UI::Items {

void ModList::Visit(platform::Fields& f)
{
    f.Required("list", list);
    f.Field("builtInPictures", builtInPictures);
    f.Field("status", status);
    f.Field("statusHeight", statusHeight);
    f.Field("builtInFacts", builtInFacts);
    // Optional: without it the search is built on the UI thread.
    f.Inject("worker", worker);
    // Optional both: without a catalogue the list stays empty.
    f.Inject("catalogue", catalogue);
    f.Inject("live", live);
    f.InjectRequired("localization", localization);
}

void ModList::Awake()
{
    paddingTop = list->padding.top;
    if (catalogue)
        changedListener = catalogue->Changed.AddListener([this] { Rebuild(); });
    if (live && live->Updater())
        outcomeListener = live->Updater()->OutcomeChanged.AddListener([this] { ShowStatus(); });
    auto bind = [this](platform::GameObject& item, size_t index) { Bind(item, index); };
    auto name = [this](size_t index) { return "ModItem" + std::to_string(IdAt(index)); };
    // A thumbnail that arrives binds the entries on screen again, which then show it.
    if (live && live->Pictures())
        pictureListener = live->Pictures()->Arrived.AddListener(
            [this, bind, name](const std::string&) { list->SetBinder(bind, name); });
    // Online titles are the index's own texts, which no localized label follows.
    localeListener = localization->OnSelectedLocaleChanged.AddListener(
        [this, bind, name](const std::optional<platform::Locale>&) { list->SetBinder(bind, name); });
    list->SetBinder(bind, name);
    Rebuild();
}

void ModList::SetQuery(const SearchQuery& value, platform::RecyclingList::Position position)
{
    query = value;
    if (searchCurrent)
        result = search->Find(query);
    Show(position);
}

void ModList::Rebuild()
{
    int count = catalogue ? catalogue->Count() : 0;
    // Until the search of this catalogue is in, the list shows it whole.
    searchCurrent = false;
    result.positions.resize(static_cast<size_t>(count));
    std::iota(result.positions.begin(), result.positions.end(), 0);
    result.outcome = count > 0 ? SearchResult::Outcome::Found : SearchResult::Outcome::CatalogueEmpty;
    Show(platform::RecyclingList::Position::Keep);
    if (!catalogue)
        return;

    auto built = std::make_shared<std::shared_ptr<const CatalogueSearch>>();
    auto builtIn =
        std::make_shared<std::vector<CatalogueEntry>>(SearchEntries::Of(*catalogue, builtInFacts, *localization));
    // The held index is immutable and shared, so the worker reads its entries where they are.
    std::shared_ptr<const CatalogueIndex> online = catalogue->Index();
    auto work = [built, builtIn, online] {
        *built = std::make_shared<const CatalogueSearch>(online ? CatalogueSearch::Build(*builtIn, *online)
                                                                : CatalogueSearch::Build(*builtIn));
    };
    auto then = [this, built, build = ++builds] {
        if (build != builds)
            return;
        search = std::move(*built);
        searchCurrent = true;
        SearchChanged.Invoke();
        result = search->Find(query);
        Show(platform::RecyclingList::Position::Keep);
    };
    // A small catalogue (the built-in entries, say) builds within a frame, so the page never offers its choices
    // without it; some hundred entries take a millisecond or two.
    if (worker && static_cast<size_t>(catalogue->Count()) > InlineBuildEntries) {
        // The build's word tables were freed on the worker, where the page's own allocations never reuse them.
        // Giving them back takes the worker tens of milliseconds, so it comes after the search is handed in.
        OffloadTo(*worker, GetEngine().Dispatcher(), *this)(work, [this, then] {
            then();
            worker->Post(platform::GiveBackFreeMemory);
        });
    } else {
        work();
        then();
    }
}

int ModList::IdAt(size_t index) const
{
    return index < result.positions.size() ? result.positions[index] : static_cast<int>(index);
}

void ModList::Show(platform::RecyclingList::Position position)
{
    list->SetCount(result.positions.size(), position);
    ResultChanged.Invoke();
}

void ModList::OnDestroy()
{
    if (catalogue)
        catalogue->Changed.RemoveListener(changedListener);
    if (live && live->Updater())
        live->Updater()->OutcomeChanged.RemoveListener(outcomeListener);
    if (live && live->Pictures())
        live->Pictures()->Arrived.RemoveListener(pictureListener);
    localization->OnSelectedLocaleChanged.RemoveListener(localeListener);
}

void ModList::OnEnable()
{
    if (live && live->Updater())
        live->Updater()->RequestUpdate();
    ShowStatus();
}

void ModList::Bind(platform::GameObject& item, size_t index)
{
    int id = IdAt(index);
    Catalogue::Texts texts = catalogue->TextsFor(id, *localization);
    if (auto* caption = item.Find("DescriptionButton/Caption"); caption && caption->GetComponent<platform::Label>())
        caption->GetComponent<platform::Label>()->SetText(texts.title);
    if (auto* versions = item.Find("DescriptionButton/Versions")) {
        if (auto* localized = versions->GetComponent<platform::LocalizedLabel>()) {
            // A built-in entry's key holds its whole line; an online entry's versions fill the common one.
            bool online = catalogue->IsOnline(id);
            localized->SetArgument("versions", online ? texts.versions : std::string());
            localized->SetKey(online ? std::string(ModTextKeys::SupportedVersions) : ModTextKeys::Versions(id));
        }
    }
    if (auto* picture = item.Find("DescriptionButton/Picture"); picture && picture->GetComponent<platform::Image>()) {
        // An online entry shows the placeholder beneath until the picture cache hands in its thumbnail.
        bool builtIn = !catalogue->IsOnline(id) && static_cast<size_t>(id) < builtInPictures.size();
        std::optional<platform::SpriteRef> thumbnail;
        if (const CatalogueEntry* online = catalogue->Online(id); online && live)
            thumbnail = live->Picture(online->Thumbnail());
        picture->GetComponent<platform::Image>()->SetSprite(builtIn ? builtInPictures[static_cast<size_t>(id)].sprite
                                                            : thumbnail ? *thumbnail
                                                                        : platform::SpriteRef{});
        bool shown = builtIn || thumbnail;
        if (picture->ActiveSelf() != shown)
            picture->SetActive(shown);
    }
    if (auto* entry = item.GetComponent<ModSelectScrollViewItem>())
        entry->Bind(id);
    else
        throw std::logic_error("The mods list entry template has no ModSelectScrollViewItem.");
}

void ModList::ShowStatus()
{
    if (!status)
        return;
    CatalogueUpdater::Outcome outcome =
        live && live->Updater() ? live->Updater()->LastOutcome() : CatalogueUpdater::Outcome::None;
    bool shown = outcome == CatalogueUpdater::Outcome::Offline || outcome == CatalogueUpdater::Outcome::Failed;
    status->SetActive(shown);
    if (shown)
        SetLabelKey(*status, outcome == CatalogueUpdater::Outcome::Offline ? OfflineKey : CatalogueUpdateFailedKey);
    // The line sits in the list's top padding, so the entries move down below it while it shows.
    float top = paddingTop + (shown ? statusHeight : 0);
    if (list->padding.top != top) {
        list->padding.top = top;
        list->SetCount(list->Count(), platform::RecyclingList::Position::Keep);
    }
}

} // namespace CoreV2::UI::Items
