#pragma once

// The catalogue the app shows: the built-in entries (mod ids 0 to BuiltInCount() - 1, in the scene's order, their
// texts under the localization keys of their ids and their files in the packaged assets), followed by the entries
// of the accepted online index, in its order (ids from BuiltInCount() on). The two never mix: an online entry whose
// id matches a built-in's file name is one more entry, and its private copy is named "online_<id>.<ext>", which no
// packaged file is, so installing one never touches the other. A new index replaces the online entries whole and
// raises Changed; an id of an earlier index may then name another entry or none. UI thread only.

#include "app/catalogue/CatalogueIndex.h"
#include "app/mods/ModDescription.h"
#include "platform/base/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Localization;
}

class Catalogue {
public:
    struct Texts {
        std::string title;
        std::string description;
        // The supported game versions, as the versions popup shows them.
        std::string versions;
        // What is new in this version; empty for built-in entries.
        std::string changes;
    };

    static constexpr std::string_view OnlinePrefix = "online_";

    void SetBuiltIn(std::vector<ModDescription> entries);
    // `indexAddress` is where the index came from: relative file addresses are resolved against it.
    void SetOnline(std::shared_ptr<const CatalogueIndex> index, std::string indexAddress);

    int Count() const { return BuiltInCount() + OnlineCount(); }
    int BuiltInCount() const { return static_cast<int>(builtIn.size()); }
    int OnlineCount() const { return index ? static_cast<int>(index->addons.size()) : 0; }
    bool Contains(int modId) const { return modId >= 0 && modId < Count(); }
    bool IsOnline(int modId) const { return modId >= BuiltInCount() && modId < Count(); }
    // Null for a built-in id or one outside the catalogue.
    const CatalogueEntry* Online(int modId) const;
    // The accepted online index, whose entries are mod ids BuiltInCount() on; null while there is none.
    const std::shared_ptr<const CatalogueIndex>& Index() const { return index; }
    // The entry's file name in private storage (and, built in, in the assets); throws std::out_of_range outside.
    ModDescription Description(int modId) const;
    // The entry's catalogue id, by which the user's favourites and the search's id sets name it: an online entry's
    // index id; a built-in entry's file name (BuiltInId), which no index id is, as index ids have no full stop.
    // Throws std::out_of_range outside the catalogue.
    std::string IdOf(int modId) const;
    static const std::string& BuiltInId(const ModDescription& entry) { return entry.fileName; }
    // In the selected locale: built in through the localization keys, online through the index's texts, English
    // standing in field by field.
    Texts TextsFor(int modId, const platform::Localization& localization) const;
    // The address to fetch one of an online entry's files from.
    std::string AddressOf(const CatalogueFile& file) const;

    platform::Event<> Changed;

private:
    std::vector<ModDescription> builtIn;
    std::shared_ptr<const CatalogueIndex> index;
    std::string indexAddress;
};
