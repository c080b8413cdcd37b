#include "app/ui/windows/PageConfigBuilder.h"

PageConfigBuilder& PageConfigBuilder::AddData(const std::string& key, int value)
{
    currConfig.AddPageData(key, std::int32_t{value});
    return *this;
}

PageConfigBuilder& PageConfigBuilder::AddData(const std::string& key, std::string value)
{
    currConfig.AddPageData(key, std::move(value));
    return *this;
}

PageConfigBuilder& PageConfigBuilder::AddCallback(const std::string& key, PageConfig::Callback callback)
{
    currConfig.AddWindowCallback(key, std::move(callback));
    return *this;
}
