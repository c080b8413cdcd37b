#pragma once

// Builds one PageConfig by chaining: PageConfigBuilder(PageType::Install).AddData("id", 3).Build().
// Build returns the same config every time; keys added after it still reach that config. Built from a temporary
// builder, the config is moved out, so no reference to the gone builder can be kept.

#include "app/ui/windows/PageConfig.h"

#include <string>

class PageConfigBuilder {
public:
    explicit PageConfigBuilder(PageType wType) : currConfig(wType) {}

    // Page data holds 32-bit integers and strings only.
    PageConfigBuilder& AddData(const std::string& key, int value);
    PageConfigBuilder& AddData(const std::string& key, std::string value);
    PageConfigBuilder& AddCallback(const std::string& key, PageConfig::Callback callback);
    PageConfig& Build() & { return currConfig; }
    PageConfig Build() && { return std::move(currConfig); }

private:
    PageConfig currConfig;
};
