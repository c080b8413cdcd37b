#include "platform/ui/LocalizedLabel.h"

#include "platform/localization/Localization.h"
#include "platform/runtime/Fields.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Label.h"

namespace platform {

void LocalizedLabel::Visit(Fields& f)
{
    f.Field("table", table);
    f.Field("key", key);
    // Optional: without it the label shows the key's fallback text and follows no change of language.
    f.Inject("localization", localization);
}

void LocalizedLabel::CheckNeeds(const Needs& need) const { need.OnSameObject<Label>(*this); }

void LocalizedLabel::SetKey(std::string value)
{
    key = std::move(value);
    if (IsActiveAndEnabled())
        Refresh();
}

void LocalizedLabel::SetArgument(const std::string& name, std::string value)
{
    arguments[name] = std::move(value);
    if (IsActiveAndEnabled())
        Refresh();
}

void LocalizedLabel::OnEnable()
{
    if (localization)
        listener = localization->OnSelectedLocaleChanged.AddListener([this](const auto&) { Refresh(); });
    Refresh();
}

void LocalizedLabel::OnDisable()
{
    if (localization)
        localization->OnSelectedLocaleChanged.RemoveListener(listener);
}

void LocalizedLabel::Refresh()
{
    auto* label = Owner().GetComponent<Label>();
    if (!label)
        return;
    std::string text = localization ? localization->GetString(table, key) : Localization::FallbackText(table, key);
    for (const auto& [name, value] : arguments) {
        const std::string place = "{" + name + "}";
        // Past each value put in, so a value that holds its own place is not filled again.
        for (size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size()))
            text.replace(at, place.size(), value);
    }
    label->SetText(std::move(text));
}

} // namespace platform
