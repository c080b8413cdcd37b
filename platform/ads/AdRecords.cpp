#include "platform/ads/AdRecords.h"

#include <algorithm>

namespace platform {

void AdRecords::AddRequest(AdRequestRecord record)
{
    if (IsFullScreen(record.format))
        mostLoadsInFlight = std::max(mostLoadsInFlight, ++loadsInFlight[record.unit]);
    requests.push_back(std::move(record));
}

void AdRecords::LoadAnswered(const std::string& unit)
{
    if (auto found = loadsInFlight.find(unit); found != loadsInFlight.end() && found->second > 0)
        --found->second;
}

const AdRequestRecord* AdRecords::LatestRequest(AdFormat format) const
{
    auto found = std::find_if(requests.rbegin(), requests.rend(), [&](auto& r) { return r.format == format; });
    return found == requests.rend() ? nullptr : &*found;
}

const MetaDataRecord* AdRecords::LatestMetaData(const std::string& category) const
{
    auto found = std::find_if(metaData.rbegin(), metaData.rend(), [&](auto& r) { return r.category == category; });
    return found == metaData.rend() ? nullptr : &*found;
}

size_t AdRecords::RequestCount(AdFormat format) const
{
    return static_cast<size_t>(
        std::count_if(requests.begin(), requests.end(), [&](auto& r) { return r.format == format; }));
}

} // namespace platform
