#pragma once

// What a page is opened with: its type, data values by key and callbacks by key. The caller builds it (usually with
// PageConfigBuilder), the windows manager hands it to the page's Init, and the page copies out what it needs.
// Data values are 32-bit integers or strings; a reader asks for the type it expects (std::any_cast throws on any
// other).

#include "app/ui/windows/PageType.h"

#include <any>
#include <functional>
#include <map>
#include <string>

class PageConfig {
public:
    using Callback = std::function<void()>;

    explicit PageConfig(PageType pageType);

    PageType GetPageType() const { return pageType; }
    const std::map<std::string, std::any>& PageData() const { return pageData; }
    const std::map<std::string, Callback>& CallbackData() const { return callbackData; }

    // A key given twice keeps the later value, with a warning.
    void AddPageData(const std::string& key, std::any value);
    void AddWindowCallback(const std::string& key, Callback callback);

private:
    PageType pageType;
    std::map<std::string, std::any> pageData;
    std::map<std::string, Callback> callbackData;
};
