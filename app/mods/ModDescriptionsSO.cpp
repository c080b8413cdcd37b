/*
 * Both look-ups go through one bounds check, so mods and sub-mods fail alike and differ only in
 * the words of the message.
 */
#include "app/mods/ModDescriptionsSO.h"

#include <stdexcept>
#include <string>

namespace {

const ModDescription& At(const std::vector<ModDescription>& list, int id, const char* what, const char* holds)
{
    // With 3 entries ids 0 to 2 pass; an empty list refuses every id.
    if (id < 0 || static_cast<size_t>(id) >= list.size())
        throw std::out_of_range(std::string(what) + " " + std::to_string(id) + " is out of range: the catalogue has " +
                                std::to_string(list.size()) + " " + holds + ".");
    return list[static_cast<size_t>(id)];
}

} // namespace

void ModDescriptionsSO::Visit(platform::Fields& f)
{
    f.Field("data", data);
    f.Field("subMods", subMods);
}

const ModDescription& ModDescriptionsSO::GetByID(int id) const { return At(data, id, "Mod id", "mods"); }

const ModDescription& ModDescriptionsSO::GetSubModByID(int id) const
{
    return At(subMods, id, "Sub-mod id", "sub-mods");
}
