#pragma once

// What a page is opened with: its type, data values by key and callbacks by key. The caller builds it (usually with
// PageConfigBuilder), the windows manager hands it to the page's Init, and the page copies out what it needs.
// Data values are 32-bit integers or strings; a reader asks for the type it expects (std::any_cast throws on any
// other).

#include "app/ui/windows/PageType.h"

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

class PageConfig {
public:
    using Callback = std::function<void()>;

    explicit PageConfig(PageType pageType);

    PageType GetPageType() const { return pageType; }
    const std::map<std::string, std::any>& PageData() const { return pageData; }
    const std::map<std::string, Callback>& CallbackData() const { return callbackData; }

    // A value the page cannot initialise without; throws, naming the page type and the key, when it is absent or
    // of another type.
    template <class T>
    T RequiredData(const std::string& key) const
    {
        auto entry = pageData.find(key);
        if (entry == pageData.end())
            throw std::invalid_argument("The " + ToString(pageType) + " page was opened without its \"" + key +
                                        "\" data.");
        if (const T* value = std::any_cast<T>(&entry->second))
            return *value;
        throw std::invalid_argument("The " + ToString(pageType) + " page's \"" + key + "\" data is of another type.");
    }

    // A key given twice keeps the later value, with a warning.
    void AddPageData(const std::string& key, std::any value);
    void AddWindowCallback(const std::string& key, Callback callback);

private:
    PageType pageType;
    std::map<std::string, std::any> pageData;
    std::map<std::string, Callback> callbackData;
};
