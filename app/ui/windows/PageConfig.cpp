#include "app/ui/windows/PageConfig.h"

#include "platform/log/Log.h"

PageConfig::PageConfig(PageType type) : pageType(type) {}

void PageConfig::AddPageData(const std::string& key, std::any value)
{
    auto [entry, added] = pageData.try_emplace(key, value);
    if (!added) {
        entry->second = std::move(value);
        platform::Log::Warning("Key " + key + " already present in window data! Rewriting.");
    }
}

void PageConfig::AddWindowCallback(const std::string& key, Callback callback)
{
    auto [entry, added] = callbackData.try_emplace(key, callback);
    if (!added) {
        entry->second = std::move(callback);
        platform::Log::Warning("Key " + key + " already present in window callbacks! Rewriting.");
    }
}
