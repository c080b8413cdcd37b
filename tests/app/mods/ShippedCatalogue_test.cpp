/*
 * Checks the shipped assets against one another: the scene's mod catalogue, the add-on archives,
 * the pictures, the page templates and the translation tables. The fixture loads the main scene
 * for each test and finds the catalogue in it; tests that need a page build its template on
 * demand. A mod's id is its index in the catalogue's data, and the tests use that one index for
 * image sets, list pictures and text keys. The small zip reader here lists entry names only and
 * unpacks nothing.
 */
#include "app/core/AppComponents.h"
#include "app/mods/ModDescriptionsSO.h"
#include "app/mods/ModImagesSO.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/items/ModList.h"
#include "app/ui/screens/AppDescriptionScreen/AppDescriptionScreenView.h"
#include "platform/host/PlatformComponents.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/LocalizedLabel.h"
#include "support/LogCapture.h"
#include "tests/app/support/HeadlessRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/textinput/TextInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::IsEmpty;

namespace {

// Binary mode keeps the bytes as they are on disk, which the zip offsets and the picture signature
// rely on. A file that can't be opened reads as an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads `size` bytes, at most four, as a little-endian number. A read past the end throws through
// `at`, so callers check the range first.
uint32_t Le(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    // Starts at the highest byte, which is stored last: the bytes 50 4b 03 04 become 0x04, 0x0403,
    // 0x04034b and finally 0x04034b50.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The entry names of a zip file's central directory; empty when the file is no zip.
std::vector<std::string> ZipEntryNames(const fs::path& file)
{
    const std::string bytes = ReadAll(file);
    constexpr size_t EndRecordSize = 22;
    if (bytes.size() < EndRecordSize || Le(bytes, 0, 4) != 0x04034b50)
        return {};
    // The end record is followed by an archive comment of varying length, so it is searched for
    // backwards. With a 64-byte comment it starts 86 bytes before the end and is found after 64
    // steps.
    size_t end = bytes.size() - EndRecordSize;
    while (end > 0 && Le(bytes, end, 4) != 0x06054b50)
        --end;
    // The search also stops at offset 0 without a match, so the signature is tested once more.
    if (Le(bytes, end, 4) != 0x06054b50)
        return {};
    std::vector<std::string> names;
    // The end record holds the directory's offset at byte 16 and its entry count at byte 10.
    size_t at = Le(bytes, end + 16, 4);
    for (uint32_t i = 0, count = Le(bytes, end + 10, 2); i < count; ++i) {
        // The length test comes first, so that a cut-off directory gives an empty list and not an
        // exception from `at`.
        if (at + 46 > bytes.size() || Le(bytes, at, 4) != 0x02014b50)
            return {};
        size_t nameLength = Le(bytes, at + 28, 2);
        names.push_back(bytes.substr(at + 46, nameLength));
        // A directory entry is 46 fixed bytes, then name, extra field and comment. A 15-byte name
        // such as "a/manifest.json" with neither of the others moves on by 61.
        at += 46 + nameLength + Le(bytes, at + 30, 2) + Le(bytes, at + 32, 2);
    }
    return names;
}

class ShippedCatalogueTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test's body from running, so the tests use `catalogue`
    // without a null check.
    void SetUp() override
    {
        platform::SceneLoader loader(engine, registry, assets);
        auto loaded = loader.LoadScene("scenes/main.scene.json", roots);
        ASSERT_TRUE(loaded) << loaded.GetError().Message();
        for (auto& root : roots) {
            if (root->Name() == "Catalogue")
                catalogueObject = root.get();
        }
        ASSERT_NE(catalogueObject, nullptr) << "the scene has no Catalogue object";
        catalogue = catalogueObject->GetComponent<ModDescriptionsSO>();
        ASSERT_NE(catalogue, nullptr) << "Catalogue carries no ModDescriptionsSO";
    }

    // A page template's objects, built without running anything.
    platform::GameObject& Page(const std::string& type)
    {
        platform::SceneLoader loader(engine, registry, assets);
        auto prefab = loader.LoadPrefab("prefabs/pages/" + type + ".prefab.json");
        // Throws because ASSERT macros need a function returning void; the framework reports the
        // exception as a failure of the test.
        if (!prefab)
            throw std::runtime_error(prefab.GetError().Message());
        // Each call builds a new instance. `pages` owns it for the rest of the test, and the
        // reference stays good when the vector grows, since only the pointers move.
        pages.push_back(prefab->Get()->Build(engine));
        return *pages.back();
    }

    // The image sets in mod id order, as the description page's template holds them.
    std::vector<const ModImagesSO*> ImageSets()
    {
        auto* view = Page("ModDescription").GetComponent<CoreV2::UI::AppDescriptionScreen::AppDescriptionScreenView>();
        if (!view)
            throw std::runtime_error("the description page carries no description view");
        return {view->ImagesData().begin(), view->ImagesData().end()};
    }

    const fs::path assets = MODSHELF_ASSETS_DIR;
    // The platform services the scene's components inject, so that the loader accepts it.
    apptest::HeadlessRun run;
    // Members are built in the order declared: the engine comes from `run`, the UI system needs
    // the engine, and the event system needs the UI system.
    platform::Engine& engine = run.engine;
    // The mods page's search field takes input through these.
    platform::UiSystem& ui = engine.AddService(std::make_unique<platform::UiSystem>(engine));
    platform::EventSystem& events = engine.AddService(std::make_unique<platform::EventSystem>(ui));
    platform::TextInput& textInput = engine.AddService(std::make_unique<platform::TextInput>());
    std::shared_ptr<platform::ComponentRegistry> registry = [] {
        auto made = std::make_shared<platform::ComponentRegistry>();
        platform::RegisterPlatformComponents(*made);
        RegisterAppComponents(*made);
        return made;
    }();
    // Declared after `run`, so the objects are destroyed before the engine they were built with.
    std::vector<std::unique_ptr<platform::GameObject>> roots;
    std::vector<std::unique_ptr<platform::GameObject>> pages;
    platform::GameObject* catalogueObject = nullptr;
    ModDescriptionsSO* catalogue = nullptr;
};

} // namespace

TEST_F(ShippedCatalogueTest, EveryEntryIsAnAddOnWithABehaviourAndAResourcePack)
{
    ASSERT_GE(catalogue->Data().size(), 6u);
    EXPECT_EQ(catalogue->SubMods().size(), 2u);
    // A copy, so that the sub-mods can be appended and pass the same checks; a file listed in both
    // groups then counts as a duplicate.
    std::vector<ModDescription> entries = catalogue->Data();
    entries.insert(entries.end(), catalogue->SubMods().begin(), catalogue->SubMods().end());
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        EXPECT_TRUE(seen.insert(entry.fileName).second) << entry.fileName << " is listed twice";
        const fs::path file = assets / "addons" / entry.fileName;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        std::set<std::string> packs;
        // Collects the folders that hold a manifest: "a/manifest.json" and "b/manifest.json" give
        // two packs. A file that is no zip gives none and fails the count below.
        for (const auto& name : ZipEntryNames(file)) {
            if (fs::path(name).filename() == "manifest.json")
                packs.insert(fs::path(name).parent_path().string());
        }
        EXPECT_EQ(packs.size(), 2u) << file << " needs two packs, each with its manifest.json";
        // The manual install saves under this name, so it must exist.
        EXPECT_NO_THROW((void)entry.GetSaveName()) << entry.fileName;
    }
}

TEST_F(ShippedCatalogueTest, EveryModHasAnImageSetOfExistingPictures)
{
    auto sets = ImageSets();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(sets.size(), catalogue->Data().size()) << "one image set per mod id";
    for (size_t id = 0; id < sets.size(); ++id) {
        ASSERT_NE(sets[id], nullptr) << "image set " << id << " is no ModImagesSO";
        // Sets are named after the add-on's file, so a set out of order shows here.
        const auto& entry = catalogue->GetByID(static_cast<int>(id));
        // For "01_Dragons.mcaddon" the set's object must be named "01_Dragons".
        EXPECT_EQ(sets[id]->Owner().Name(), fs::path(entry.fileName).stem()) << "image set " << id;
        EXPECT_GE(sets[id]->Count(), 2) << id;
        for (int i = 0; i < sets[id]->Count(); ++i) {
            const fs::path picture = assets / sets[id]->GetByID(i).file;
            ASSERT_TRUE(fs::is_regular_file(picture)) << picture;
            // Compares the eight-byte PNG signature, so another format under a .png name fails. A
            // shorter file gives a shorter string and fails too.
            EXPECT_EQ(ReadAll(picture).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << picture;
        }
    }
}

TEST_F(ShippedCatalogueTest, TheModsListShowsEachBuiltInModWithItsFirstScreenshot)
{
    auto* list = Page("Mods").GetComponent<CoreV2::UI::Items::ModList>();
    ASSERT_NE(list, nullptr) << "the mods page carries no mods list";
    auto sets = ImageSets();
    const auto& pictures = list->BuiltInPictures();
    ASSERT_EQ(pictures.size(), catalogue->Data().size()) << "one picture per built-in mod id";
    for (size_t id = 0; id < pictures.size(); ++id)
        EXPECT_EQ(pictures[id].sprite, sets[id]->GetByID(0)) << id;
}

// Every text a page template shows through a key is there in every locale, so no page shows a key's fallback.
TEST_F(ShippedCatalogueTest, EveryKeyOfEveryPageIsTranslatedInEveryLocale)
{
    // Capturing starts before the tables load, so lines logged while loading also fail the test at
    // its end.
    LogCapture log;
    platform::Localization l10n;
    l10n.Load(assets);
    std::set<std::string> keys;
    // A `std::function`, since the lambda calls itself by name to walk the children.
    std::function<void(const platform::GameObject&)> collect = [&](const platform::GameObject& object) {
        if (auto* label = object.GetComponent<platform::LocalizedLabel>())
            keys.insert(label->Key());
        for (size_t i = 0; i < object.ChildCount(); ++i)
            collect(object.Child(i));
    };
    // Two stems take off both extensions: "Mods.prefab.json" becomes "Mods", to which `Page` adds
    // them again.
    for (const auto& entry : fs::directory_iterator(assets / "prefabs/pages"))
        collect(Page(entry.path().stem().stem().string()));
    // Without keys the loops below would pass having compared nothing.
    ASSERT_THAT(keys, ::testing::Not(IsEmpty()));
    const std::string table(ModTextKeys::Table);
    for (const auto& locale : l10n.AvailableLocales()) {
        l10n.SetSelectedLocale(locale);
        for (const auto& key : keys)
            EXPECT_NE(l10n.GetString(table, key), platform::Localization::FallbackText(table, key))
                << locale.code << " " << key;
        // Listed by hand, so these are checked whether or not a template's label carries them.
        for (auto key : {ModTextKeys::NotInstalled, ModTextKeys::NotHandedOver, ModTextKeys::FileSaved,
                         ModTextKeys::FileSaveFailed})
            EXPECT_NE(l10n.GetString(table, key), platform::Localization::FallbackText(table, key))
                << locale.code << " " << key;
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(ShippedCatalogueTest, EveryModHasItsThreeTextsInEveryLocale)
{
    LogCapture log;
    platform::Localization l10n;
    l10n.Load(assets);
    ASSERT_THAT(l10n.AvailableLocales(), ::testing::Not(IsEmpty()));
    const std::string table(ModTextKeys::Table);
    for (const auto& locale : l10n.AvailableLocales()) {
        l10n.SetSelectedLocale(locale);
        // Covers the ids of the main list, 0 to size - 1; six mods make eighteen lookups per
        // locale. A text equal to the key's fallback counts as missing.
        for (int id = 0; id < static_cast<int>(catalogue->Data().size()); ++id) {
            for (const auto& key : {ModTextKeys::Title(id), ModTextKeys::Description(id), ModTextKeys::Versions(id)})
                EXPECT_NE(l10n.GetString(table, key), platform::Localization::FallbackText(table, key))
                    << locale.code << " " << key;
        }
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
}
