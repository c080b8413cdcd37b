#pragma once

// The catalogue: which add-ons the app offers, in mod id order, and a second list of sub-mod entries with their
// own 0-based index. Static data set in the scene; it never changes at run time, so look-ups hand out references
// that stay valid for the whole run. An id outside a list throws std::out_of_range, which the handler or job
// that asked logs as an exception; nothing clamps or invents an entry.

#include "app/mods/ModDescription.h"
#include "platform/runtime/Component.h"

#include <vector>

class ModDescriptionsSO : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    // Position `id` of the catalogue.
    const ModDescription& GetByID(int id) const;
    // Position `id` of the sub-mod list.
    const ModDescription& GetSubModByID(int id) const;

    const std::vector<ModDescription>& Data() const { return data; }
    const std::vector<ModDescription>& SubMods() const { return subMods; }

private:
    std::vector<ModDescription> data;
    std::vector<ModDescription> subMods;
};
