#include "app/ui/items/InstallStateLabels.h"

#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/LocalizedLabel.h"

namespace CoreV2::UI::Items {

namespace {

platform::LocalizedLabel* FindLocalizedLabel(platform::GameObject& object)
{
    if (auto* label = object.GetComponent<platform::LocalizedLabel>())
        return label;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* label = FindLocalizedLabel(object.Child(i)))
            return label;
    }
    return nullptr;
}

} // namespace

void SetLabelKey(platform::GameObject& object, const std::string& key)
{
    if (auto* label = FindLocalizedLabel(object))
        label->SetKey(key);
    else
        platform::Log::Warning(object.Path() + " has no localized label to show \"" + key + "\".");
}

void ShowInstallBadge(platform::GameObject* badge, std::optional<InstalledAddons::Way> way)
{
    if (!badge)
        return;
    if (way)
        SetLabelKey(*badge, *way == InstalledAddons::Way::Manual ? "badge_saved" : "badge_installed");
    badge->SetActive(way.has_value());
}

} // namespace CoreV2::UI::Items
