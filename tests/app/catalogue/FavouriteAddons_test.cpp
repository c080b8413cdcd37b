/*
 * Checks that marked add-on ids survive in the preferences file and that unusable ones stay out of
 * it. The tests put a value into one store, build the favourites over a store, and open further
 * stores on the same file to see what a restart would find. Warnings are counted through a log
 * capture and changes through a listener, so each is set up only before the steps it has to count.
 */
#include "app/catalogue/FavouriteAddons.h"

#include "platform/prefs/PreferencesStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

using platform::LogLevel;
using platform::PreferencesStore;

namespace {

// The key is spelled out here, not taken from the constant, so that a changed spelling fails.
constexpr const char* Key = "favouriteAddons";

struct Stored {
    TempDir dir;
    std::filesystem::path File() const { return dir.Path() / "prefs.json"; }
};

} // namespace

TEST(FavouriteAddons, ReadsAStoredListAndTakesAnythingElseAsNoneWithAWarning)
{
    struct Case {
        const char* what;
        // No value means the key is not written; the variant picks whether it is stored as text or
        // as a float.
        std::optional<std::variant<float, std::string>> stored;
        SearchIdSet ids;
        bool warned;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, {}, false},
        {"an empty list", std::string("[]"), {}, false},
        {"ids", std::string(R"(["wyverns","01_Dragons.mcaddon"])"), {"01_Dragons.mcaddon", "wyverns"}, false},
        {"not JSON", std::string("wyverns"), {}, true},
        {"the empty text", std::string(""), {}, true},
        {"an object", std::string(R"({"wyverns":true})"), {}, true},
        {"a number among the ids", std::string(R"(["wyverns",7])"), {}, true},
        {"an empty id", std::string(R"(["wyverns",""])"), {}, true},
        {"an overlong id", std::string(R"([")" + std::string(256, 'a') + R"("])"), {}, true},
        {"a float", 1.0f, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stored stored;
        {
            PreferencesStore store(stored.File());
            if (auto* text = c.stored ? std::get_if<std::string>(&*c.stored) : nullptr)
                store.SetString(Key, *text);
            else if (c.stored)
                store.SetFloat(Key, std::get<float>(*c.stored));
            // The next store reads the file, so the value has to be on disk before this one goes.
            store.Flush();
        }
        PreferencesStore store(stored.File());
        LogCapture log;
        FavouriteAddons favourites(store);
        EXPECT_EQ(favourites.Ids(), c.ids);
        EXPECT_EQ(log.Count(LogLevel::Warning, Key), c.warned ? 1u : 0u);
    }
}

TEST(FavouriteAddons, SetStoresEachChangeAtOnceAndRaisesChangedOnlyForChanges)
{
    Stored stored;
    PreferencesStore store(stored.File());
    FavouriteAddons favourites(store);
    int changes = 0;
    favourites.Changed.AddListener([&changes] { ++changes; });

    favourites.Set("wyverns", true);
    favourites.Set("01_Dragons.mcaddon", true);
    favourites.Set("wyverns", true);
    favourites.Set("ships", false);
    // The second wyverns is already marked and ships was not marked, so only two of the four calls
    // count.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(favourites.Contains("wyverns"));
    EXPECT_FALSE(favourites.Contains("ships"));
    EXPECT_FALSE(store.HasUnsavedChanges()) << "flushed";
    PreferencesStore reread(stored.File());
    EXPECT_EQ(FavouriteAddons(reread).Ids(), (SearchIdSet{"01_Dragons.mcaddon", "wyverns"}));

    favourites.Set("wyverns", false);
    EXPECT_EQ(changes, 3);
    PreferencesStore restarted(stored.File());
    EXPECT_EQ(restarted.GetString(Key), R"(["01_Dragons.mcaddon"])");
    EXPECT_EQ(FavouriteAddons(restarted).Ids(), SearchIdSet{"01_Dragons.mcaddon"});
}

TEST(FavouriteAddons, ADamagedStoredListIsReplacedAtTheNextChange)
{
    Stored stored;
    PreferencesStore store(stored.File());
    // The array is not closed, so it does not parse and the favourites start empty.
    store.SetString(Key, "[\"wyverns\"");
    FavouriteAddons favourites(store);
    favourites.Set("ships", true);
    EXPECT_EQ(PreferencesStore(stored.File()).GetString(Key), R"(["ships"])");
}

TEST(FavouriteAddons, RefusesIdsItCouldNotReadBackAndMoreThanItsBound)
{
    Stored stored;
    PreferencesStore store(stored.File());
    std::string full = "[";
    // Builds a list of exactly MaxIds ids, from entry-0 onwards, with a comma before each but the
    // first.
    for (size_t i = 0; i < FavouriteAddons::MaxIds; ++i)
        full += (i ? ",\"entry-" : "\"entry-") + std::to_string(i) + "\"";
    store.SetString(Key, full + "]");
    FavouriteAddons favourites(store);
    EXPECT_EQ(favourites.Ids().size(), FavouriteAddons::MaxIds);
    // Frees one place before the listener is added, so the removal is not counted and one-more
    // fits.
    favourites.Set("entry-0", false);
    int changes = 0;
    favourites.Changed.AddListener([&changes] { ++changes; });
    LogCapture log;

    // An empty id, one of 256 characters and one with a byte that is not valid UTF-8; with
    // one-too-many below they make the four warnings.
    for (const std::string& id : {std::string(), std::string(256, 'a'), std::string("bad\xff")})
        favourites.Set(id, true);
    favourites.Set("one-more", true);
    favourites.Set("one-too-many", true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot be marked a favourite"), 4u);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(favourites.Contains("one-more"));
    PreferencesStore restarted(stored.File());
    EXPECT_EQ(FavouriteAddons(restarted).Ids(), favourites.Ids()) << "read back whole";

    // The text in full still holds entry-0, so this list has MaxIds + 1 ids; it is dropped whole,
    // not cut to the bound.
    store.SetString(Key, full + ",\"one-more\"]");
    LogCapture tooMany;
    EXPECT_TRUE(FavouriteAddons(store).Ids().empty());
    EXPECT_EQ(tooMany.Count(LogLevel::Warning, Key), 1u);
}
