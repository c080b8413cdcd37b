#include "app/ui/items/ModFilters.h"

#include "app/catalogue/CatalogueCategories.h"
#include "app/catalogue/FavouriteAddons.h"
#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/core/StoredPreferences.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/items/ChipRow.h"
#include "app/ui/items/ChoicePopup.h"
#include "app/ui/items/ModList.h"
#include "platform/localization/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace CoreV2::UI::Items {

namespace {

struct SortChoice {
    SearchSort sort;
    const char* name;
    const char* key;
};

constexpr std::array<SortChoice, 4> Sorts{{
    {SearchSort::Relevance, "Relevance", "sort_relevance"},
    {SearchSort::Newest, "Newest", "sort_newest"},
    {SearchSort::Name, "Name", "sort_name"},
    {SearchSort::MostDownloaded, "Downloads", "sort_downloads"},
}};

// "sci-fi_builds" reads "SciFiBuilds" in an object name.
std::string PascalCase(const std::string& tag)
{
    std::string name;
    bool start = true;
    for (char c : tag) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            start = true;
            continue;
        }
        name += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return name;
}

// A tag that the tables do not name still reads as a word: "sci-fi_builds" shows "Sci fi builds".
std::string ReadableTag(const std::string& tag)
{
    std::string text = tag;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '_' || c == '-'; }, ' ');
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

void ModFilters::Visit(platform::Fields& f)
{
    f.Required("list", list);
    f.Required("searchField", searchField);
    f.Required("chips", chips);
    f.Required("sortButton", sortButton);
    f.Required("sortLabel", sortLabel);
    f.Required("choices", choices);
    f.Required("versionToggle", versionToggle);
    f.Required("versionButton", versionButton);
    f.Required("versionLabel", versionLabel);
    f.Required("nothingFound", nothingFound);
    f.Required("clearButton", clearButton);
    f.InjectRequired("localization", localization);
    f.InjectRequired("prefs", prefs);
    f.Inject("soundsManager", soundsManager);
    f.Inject("favourites", favourites);
    f.Inject("appCore", appCore);
}

void ModFilters::Awake()
{
    Core::StoredPreferences stored(*prefs);
    version = stored.ChosenGameVersion();
    versionOnly = version && stored.IsGameVersionFilterOn();
    versionToggle->SetIsOnWithoutNotify(versionOnly);

    auto click = [this](platform::Button* button, std::function<void()> act) {
        clicks.emplace_back(button, button->onClick.AddListener([this, act] {
            if (soundsManager)
                soundsManager->PlayClick();
            act();
        }));
    };
    click(sortButton, [this] { OpenSort(); });
    click(versionButton, [this] { OpenVersions(); });
    click(clearButton, [this] { ClearAll(); });
    textListener = searchField->Changed.AddListener([this](const std::string&) { Apply(); });
    chipListener = chips->Chosen.AddListener([this](const std::string&) { Apply(); });
    versionListener = versionToggle->onValueChanged.AddListener([this](bool on) {
        if (on && !version) {
            // The version is asked for once, the first time the filter is wanted.
            versionToggle->SetIsOnWithoutNotify(false);
            OpenVersions();
            return;
        }
        versionOnly = on;
        Core::StoredPreferences(*prefs).SetGameVersionFilterOn(on);
        Apply();
    });
    searchListener = list->SearchChanged.AddListener([this] {
        std::string before = chips->Value();
        ShowChips();
        ShowSort();
        // A category the new catalogue no longer has gives way to "All".
        if (chips->Value() != before)
            Apply();
    });
    resultListener = list->ResultChanged.AddListener([this] {
        bool none = list->Result().outcome == SearchResult::Outcome::NothingMatches;
        if (nothingFound->ActiveSelf() != none)
            nothingFound->SetActive(none);
    });
    // A heart tapped while the favourites show takes its entry off the list, or puts it back.
    if (favourites)
        favouritesListener = favourites->Changed.AddListener([this] {
            if (chips->Value() == FavouritesChip)
                Apply(platform::RecyclingList::Position::Keep);
        });
    localeListener = localization->OnSelectedLocaleChanged.AddListener([this](const std::optional<platform::Locale>&) {
        ShowChips();
        ShowSort();
        ShowVersion();
        Apply(platform::RecyclingList::Position::Keep);
    });
}

void ModFilters::OnEnable()
{
    if (started && chips->Value() == MineChip)
        Apply(platform::RecyclingList::Position::Keep);
}

void ModFilters::Start()
{
    started = true;
    ShowChips();
    ShowSort();
    ShowVersion();
    Apply();
}

void ModFilters::OnDestroy()
{
    for (auto [button, listener] : clicks)
        button->onClick.RemoveListener(listener);
    searchField->Changed.RemoveListener(textListener);
    chips->Chosen.RemoveListener(chipListener);
    versionToggle->onValueChanged.RemoveListener(versionListener);
    list->SearchChanged.RemoveListener(searchListener);
    list->ResultChanged.RemoveListener(resultListener);
    localization->OnSelectedLocaleChanged.RemoveListener(localeListener);
    if (favourites)
        favourites->Changed.RemoveListener(favouritesListener);
}

bool ModFilters::CloseChoices()
{
    if (!choices->IsOpen())
        return false;
    choices->Close();
    return true;
}

void ModFilters::Apply(platform::RecyclingList::Position position)
{
    SearchQuery query;
    query.text = searchField->Text();
    query.locale = Locale();
    const std::string& chip = chips->Value();
    if (chip == FavouritesChip && favourites) {
        query.favourites = &favourites->Ids();
    } else if (chip == MineChip && appCore) {
        mine = appCore->InstalledOrSavedIds();
        query.mine = &mine;
    } else if (chip != AllChip) {
        query.category = chip;
    }
    if (versionOnly)
        query.gameVersion = version;
    bool downloads = list->Search() && list->Search()->HasDownloads();
    query.sort = sort == SearchSort::MostDownloaded && !downloads ? SearchSort::Relevance : sort;
    list->SetQuery(query, position);
}

void ModFilters::ShowChips()
{
    std::vector<ChipRow::Chip> row{{AllChip, "All", Text("chip_all")}};
    if (const CatalogueSearch* search = list->Search()) {
        for (const std::string& tag : search->Tags()) {
            auto name = localization->FindString(Locale(), ModTextKeys::Table, CatalogueCategories::TextKey(tag));
            row.push_back({tag, PascalCase(tag), name ? *name : ReadableTag(tag)});
        }
    }
    if (favourites)
        row.push_back({FavouritesChip, "Favourites", Text("chip_favourites")});
    if (appCore)
        row.push_back({MineChip, "Mine", Text("chip_mine")});
    chips->SetChips(row, chips->Value());
}

void ModFilters::ShowSort()
{
    auto shown = std::ranges::find(Sorts, sort, &SortChoice::sort);
    sortLabel->SetText(Text(shown->key) + " \u25be");
}

void ModFilters::ShowVersion()
{
    versionLabel->SetText((version ? version->ToString() : Text("version_choose")) + " \u25be");
}

void ModFilters::OpenSort()
{
    bool downloads = list->Search() && list->Search()->HasDownloads();
    std::vector<ChoicePopup::Option> options;
    std::vector<SearchSort> offered;
    size_t chosen = 0;
    for (const SortChoice& choice : Sorts) {
        if (choice.sort == SearchSort::MostDownloaded && !downloads)
            continue;
        if (choice.sort == sort)
            chosen = options.size();
        options.push_back({choice.name, Text(choice.key)});
        offered.push_back(choice.sort);
    }
    choices->Open(Text("sort_title"), std::move(options), chosen, [this, offered](size_t i) {
        sort = offered[i];
        ShowSort();
        Apply();
    });
}

void ModFilters::OpenVersions()
{
    std::vector<GameVersion> known;
    if (const CatalogueSearch* search = list->Search())
        known = search->GameVersions();
    // Only while a large catalogue's search is still being built: the next tap finds the versions.
    if (known.empty())
        return;
    std::vector<ChoicePopup::Option> options;
    size_t chosen = known.size();
    for (size_t i = 0; i < known.size(); ++i) {
        std::string text = known[i].ToString();
        if (version && known[i] == *version)
            chosen = i;
        std::string name = text;
        std::replace(name.begin(), name.end(), '.', '_');
        options.push_back({name, text});
    }
    choices->Open(Text("version_title"), std::move(options), chosen, [this, known](size_t i) {
        version = known[i];
        versionOnly = true;
        Core::StoredPreferences stored(*prefs);
        stored.SetChosenGameVersion(version->ToString());
        stored.SetGameVersionFilterOn(true);
        versionToggle->SetIsOnWithoutNotify(true);
        ShowVersion();
        Apply(platform::RecyclingList::Position::Keep);
    });
}

void ModFilters::ClearAll()
{
    chips->Choose(AllChip);
    if (versionOnly) {
        versionOnly = false;
        versionToggle->SetIsOnWithoutNotify(false);
        Core::StoredPreferences(*prefs).SetGameVersionFilterOn(false);
    }
    // Its change applies the rest; an empty field reports none.
    if (searchField->Text().empty())
        Apply();
    else
        searchField->SetText("");
}

std::string ModFilters::Text(const std::string& key) const { return localization->GetString(ModTextKeys::Table, key); }

std::string ModFilters::Locale() const
{
    const auto& selected = localization->SelectedLocale();
    return selected ? selected->code : "en";
}

} // namespace CoreV2::UI::Items
