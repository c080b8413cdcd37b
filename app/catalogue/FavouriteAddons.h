#pragma once

// The user's favourite add-ons, by catalogue id (Catalogue::IdOf), kept in the preferences store under
// "favouriteAddons" and flushed at every change, as the user's other choices are. The stored value is read once, at
// construction: one that is not a list of ids reads as no favourites, with a warning, and the next change replaces
// it. An id the catalogue no longer offers stays a favourite: a later index may bring the entry back. The
// composition root makes one per run and binds it in the container. UI thread only.

#include "app/catalogue/SearchQuery.h"
#include "platform/base/Event.h"
#include "platform/base/ThreadChecker.h"

#include <cstddef>
#include <string_view>

namespace platform {
class PreferencesStore;
}

class FavouriteAddons {
public:
    // Far more than anyone marks, and small enough that the store's file stays well inside its bound.
    static constexpr size_t MaxIds = 4096;
    static constexpr size_t MaxIdBytes = 255;

    explicit FavouriteAddons(platform::PreferencesStore& store);
    FavouriteAddons(const FavouriteAddons&) = delete;
    FavouriteAddons& operator=(const FavouriteAddons&) = delete;

    const SearchIdSet& Ids() const;
    bool Contains(std::string_view id) const;
    // Marks or unmarks the entry, stores the set and raises Changed; a call that changes nothing does nothing. An
    // empty or overlong id, or one past MaxIds, is refused with a warning.
    void Set(std::string_view id, bool favourite);

    platform::Event<> Changed;

private:
    void Load();
    void Store();

    platform::ThreadChecker uiThread;
    platform::PreferencesStore& store;
    SearchIdSet ids;
};
