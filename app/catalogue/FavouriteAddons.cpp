/*
 * Keeps a set of ids in memory and mirrors it as one JSON array of strings in the preferences
 * store. The constructor fills the set through Load; after that Set is the one way to change it,
 * and each change writes the whole array before listeners hear of it. IsStorable guards both
 * directions, so an id that Set accepts is one that Load accepts again in the next run.
 */
#include "app/catalogue/FavouriteAddons.h"

#include "app/core/PreferenceKeys.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"

#include <nlohmann/json.hpp>

#include <string>

using CoreV2::Core::PreferenceKeys::FavouriteAddonsKey;
using platform::Log;
using Json = nlohmann::json;

namespace {

// Quoted and escaped as JSON, so no id can break a log line.
std::string Quoted(std::string_view id)
{
    // An id refused for its encoding is logged too, so invalid UTF-8 is replaced here instead of
    // throwing.
    return Json(std::string(id)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Whether the id reads back from the store as it is: text, neither empty nor overlong.
bool IsStorable(std::string_view id)
{
    if (id.empty() || id.size() > FavouriteAddons::MaxIdBytes)
        return false;
    // The text is thrown away; what counts is that dump, with its default strict handler, throws
    // on invalid UTF-8. Store dumps the same way, so no id that passed here can make it throw.
    try {
        (void)Json(std::string(id)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

} // namespace

FavouriteAddons::FavouriteAddons(platform::PreferencesStore& preferences) : store(preferences) { Load(); }

const SearchIdSet& FavouriteAddons::Ids() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return ids;
}

bool FavouriteAddons::Contains(std::string_view id) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return ids.contains(id);
}

void FavouriteAddons::Set(std::string_view id, bool favourite)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (Contains(id) == favourite)
        return;
    if (favourite) {
        // The limits bind only when adding, so a full set can still be reduced.
        if (!IsStorable(id) || ids.size() >= MaxIds) {
            Log::Warning("The add-on " + Quoted(id) + " cannot be marked a favourite: " +
                         (ids.size() >= MaxIds
                              ? "there are " + std::to_string(MaxIds) + " already."
                              : "its id is not text of 1 to " + std::to_string(MaxIdBytes) + " bytes."));
            return;
        }
        ids.emplace(id);
    } else {
        // Contains has just found the id, so find cannot return end(), which erase must not be
        // given.
        ids.erase(ids.find(id));
    }
    Store();
    Changed.Invoke();
}

void FavouriteAddons::Load()
{
    if (!store.HasKey(FavouriteAddonsKey))
        return;
    // A float under the key reads as the empty text, which is no list either.
    Json stored = Json::parse(store.GetString(FavouriteAddonsKey), nullptr, false);
    // Parsing with exceptions off turns malformed text into a discarded value, and that is not an
    // array.
    bool whole = stored.is_array() && stored.size() <= MaxIds;
    for (size_t i = 0; whole && i < stored.size(); ++i) {
        whole = stored[i].is_string() && IsStorable(stored[i].get_ref<const std::string&>());
        if (whole)
            ids.insert(stored[i].get<std::string>());
    }
    if (!whole) {
        // Ids before the first bad element are already in the set: in ["a", 5], "a" has to go
        // again.
        ids.clear();
        Log::Warning("The stored favourite add-ons (\"" + std::string(FavouriteAddonsKey) +
                     "\") are not a list of ids; none is shown as a favourite, and the next change replaces them.");
    }
}

void FavouriteAddons::Store()
{
    Json list = Json::array();
    for (const std::string& id : ids)
        list.push_back(id);
    store.SetString(FavouriteAddonsKey, list.dump());
    store.Flush();
}
