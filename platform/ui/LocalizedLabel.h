#pragma once

// Shows the text of one key of a localization table in the Label on its object, and shows it anew whenever the
// selected locale changes while the object is active.

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

#include <cstdint>
#include <string>

namespace platform {

class LocalizedLabel : public Component {
public:
    void Visit(Fields& f) override;
    void CheckNeeds(const Needs& need) const override;

    const std::string& Key() const { return key; }
    void SetKey(std::string value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    std::string table = "Translations";
    std::string key;
    std::uint64_t listener = 0;
};

} // namespace platform
