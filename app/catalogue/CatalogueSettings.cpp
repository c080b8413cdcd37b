/*
 * Fills the settings from JSON text, starting from the struct's defaults, so a key left out keeps
 * its default and an unknown key is ignored. Parse builds a fresh object, so Apply has to come
 * after it to lay the run's own address and key on top.
 */
#include "app/catalogue/CatalogueSettings.h"

#include "platform/host/CatalogueOverride.h"

#include <nlohmann/json.hpp>

namespace {

platform::Error Refused(std::string cause)
{
    return {platform::ErrorKind::Invalid, "Cannot use", CatalogueSettings::AssetFile, std::move(cause)};
}

} // namespace

platform::Result<CatalogueSettings> CatalogueSettings::Parse(std::string_view json)
{
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return Refused("not a JSON object");
    CatalogueSettings settings;
    for (const char* key : {"url", "publicKey"}) {
        auto value = root.find(key);
        if (value == root.end())
            continue;
        if (!value->is_string())
            return Refused(std::string(key) + ": expected a string");
        (std::string_view(key) == "url" ? settings.url : settings.publicKey) = value->get<std::string>();
    }
    // A week bounds the interval and 4 GB the cache: a larger figure is a typing error, not a wish.
    auto number = [&root](const char* key, std::int64_t max, std::int64_t& out) -> platform::Status {
        auto value = root.find(key);
        if (value == root.end())
            return {};
        // The type is tested first because get would throw on a string. A figure from 2^63 up,
        // kept unsigned, turns negative in the conversion and is refused by the test for below 0.
        if (!value->is_number_integer() || value->get<std::int64_t>() < 0 || value->get<std::int64_t>() > max)
            return Refused(std::string(key) + ": expected a whole number from 0 to " + std::to_string(max));
        out = value->get<std::int64_t>();
        return {};
    };
    std::int64_t minutes = settings.updateInterval.count();
    std::int64_t megabytes = static_cast<std::int64_t>(settings.thumbnailCacheBytes >> 20);
    if (platform::Status read = number("updateIntervalMinutes", 7 * 24 * 60, minutes); !read)
        return read.GetError();
    if (platform::Status read = number("thumbnailCacheMegabytes", 4096, megabytes); !read)
        return read.GetError();
    settings.updateInterval = std::chrono::minutes(minutes);
    settings.thumbnailCacheBytes = static_cast<std::uint64_t>(megabytes) << 20;
    return settings;
}

void CatalogueSettings::Apply(const platform::CatalogueOverride& over)
{
    // An empty field means the run said nothing, so it cannot clear the address; each field stands
    // alone, and a new address alone keeps the file's key.
    if (!over.url.empty())
        url = over.url;
    if (!over.publicKey.empty())
        publicKey = over.publicKey;
}
