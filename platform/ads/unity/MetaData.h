#pragma once

// A metadata record for the second network: a category ("gdpr", "privacy") and string entries. The app fills one
// and passes it with Advertisement::SetMetaData, which records it for tests and the `expect metadata` check.
// Plain data: any thread.

#include <map>
#include <string>

namespace platform::unityads {

class MetaData {
public:
    explicit MetaData(std::string name) : category(std::move(name)) {}

    const std::string& Category() const { return category; }
    // Replaces an earlier value of the same key.
    void Set(const std::string& key, std::string value) { entries[key] = std::move(value); }
    // Empty when the key was never set.
    std::string Get(const std::string& key) const
    {
        auto found = entries.find(key);
        return found == entries.end() ? std::string() : found->second;
    }
    const std::map<std::string, std::string>& Entries() const { return entries; }

private:
    std::string category;
    std::map<std::string, std::string> entries;
};

} // namespace platform::unityads
