/*
 * Keeps a set of row objects under the body in step with the catalogue's online entries. A
 * catalogue change destroys the rows and makes them anew from the prefab, while an arriving
 * thumbnail only refreshes pictures on the rows that exist. Separately, the updater's last outcome
 * drives the status line, both when it changes and when the list is enabled. Rows are held weakly
 * beside their mod ids, so later passes can skip those that are gone.
 */
#include "app/ui/items/OnlineModList.h"

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueStore.h"
#include "app/catalogue/LiveCatalogue.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/items/InstallStateLabels.h"
#include "app/ui/items/ModSelectScrollViewItem.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"

#include <stdexcept>
#include <string>

namespace CoreV2::UI::Items {

void OnlineModList::Visit(platform::Fields& f)
{
    f.Required("body", body);
    f.Required("itemPrefab", itemPrefab);
    f.Field("status", status);
    // Optional both: a scene without an online catalogue keeps the template's entries alone.
    f.Inject("catalogue", catalogue);
    f.Inject("live", live);
    f.InjectRequired("localization", localization);
}

void OnlineModList::Awake()
{
    if (catalogue)
        changedListener = catalogue->Changed.AddListener([this] { Rebuild(); });
    if (live && live->Updater())
        outcomeListener = live->Updater()->OutcomeChanged.AddListener([this] { ShowStatus(); });
    if (live && live->Pictures())
        pictureListener = live->Pictures()->Arrived.AddListener([this](const std::string&) { ShowPictures(); });
    // Fills the list from what the catalogue holds already, without waiting for its next change.
    Rebuild();
}

void OnlineModList::OnDestroy()
{
    // The listeners capture this component, so they are removed before it goes away, under the
    // same conditions as they were added.
    if (catalogue)
        catalogue->Changed.RemoveListener(changedListener);
    if (live && live->Updater())
        live->Updater()->OutcomeChanged.RemoveListener(outcomeListener);
    if (live && live->Pictures())
        live->Pictures()->Arrived.RemoveListener(pictureListener);
}

void OnlineModList::OnEnable()
{
    if (live && live->Updater())
        live->Updater()->RequestUpdate();
    // Shows the outcome known at this moment; a later one comes in through OutcomeChanged.
    ShowStatus();
}

void OnlineModList::Rebuild()
{
    // A row destroyed elsewhere gives null here and is skipped.
    for (auto& [item, id] : items)
        if (auto* object = item.Get())
            GetEngine().Destroy(*object);
    items.clear();
    if (!catalogue)
        return;
    // Online ids follow the built-in ones: with 12 built in and 15 in total, the rows get ids 12,
    // 13 and 14. Equal counts make no rows.
    for (int id = catalogue->BuiltInCount(); id < catalogue->Count(); ++id) {
        platform::GameObject& item = platform::Instantiate(itemPrefab, *body);
        item.SetName("ModItem" + std::to_string(id));
        Catalogue::Texts texts = catalogue->TextsFor(id, *localization);
        if (auto* caption = item.Find("DescriptionButton/Caption"); caption && caption->GetComponent<platform::Label>())
            caption->GetComponent<platform::Label>()->SetText(texts.title);
        if (auto* versions = item.Find("DescriptionButton/Versions")) {
            if (auto* localized = versions->GetComponent<platform::LocalizedLabel>()) {
                localized->SetKey(std::string(ModTextKeys::SupportedVersions));
                localized->SetArgument("versions", texts.versions);
            }
        }
        if (auto* entry = item.GetComponent<ModSelectScrollViewItem>())
            entry->SetModId(id);
        else
            throw std::logic_error("The mods list entry template has no ModSelectScrollViewItem.");
        items.emplace_back(&item, id);
    }
    // Gives the new rows the thumbnails that are stored already, as their Arrived event may have
    // passed before the rows existed.
    ShowPictures();
}

void OnlineModList::ShowPictures()
{
    if (!live || !catalogue)
        return;
    // The arriving picture's name is not used, so one arrival looks up the thumbnails of the whole
    // list.
    for (auto& [item, id] : items) {
        auto* object = item.Get();
        const CatalogueEntry* entry = catalogue->Online(id);
        auto* picture = object ? object->Find("DescriptionButton/Picture") : nullptr;
        auto* image = picture ? picture->GetComponent<platform::Image>() : nullptr;
        if (!entry || !image)
            continue;
        // With no sprite yet, the image keeps what it shows, and a later Arrived tries again.
        if (auto sprite = live->Picture(entry->thumbnail))
            image->SetSprite(*sprite);
    }
}

void OnlineModList::ShowStatus()
{
    if (!status)
        return;
    CatalogueUpdater::Outcome outcome =
        live && live->Updater() ? live->Updater()->LastOutcome() : CatalogueUpdater::Outcome::None;
    // Only these two outcomes show the line; with no updater the outcome is None, which hides it.
    bool shown = outcome == CatalogueUpdater::Outcome::Offline || outcome == CatalogueUpdater::Outcome::Failed;
    status->SetActive(shown);
    if (shown)
        SetLabelKey(*status, outcome == CatalogueUpdater::Outcome::Offline ? OfflineKey : CatalogueUpdateFailedKey);
}

} // namespace CoreV2::UI::Items
