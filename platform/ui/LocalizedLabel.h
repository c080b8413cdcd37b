#pragma once

// Shows the text of one key of a localization table in the Label on its object, and shows it anew whenever the
// selected locale changes while the object is active. A text may hold places for values that the table cannot know
// ("{contact}"), each filled with the value its owner gives (SetArgument) in every language.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"

#include <cstdint>
#include <map>
#include <string>

namespace platform {

class Localization;

class LocalizedLabel : public Component {
public:
    void Visit(Fields& f) override;
    void CheckNeeds(const Needs& need) const override;

    const std::string& Key() const { return key; }
    void SetKey(std::string value);
    // Every "{name}" of the text shows `value`.
    void SetArgument(const std::string& name, std::string value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    Localization* localization = nullptr;
    std::string table = "Translations";
    std::string key;
    std::map<std::string, std::string> arguments;
    std::uint64_t listener = 0;
};

} // namespace platform
