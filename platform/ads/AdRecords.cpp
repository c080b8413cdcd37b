#include "platform/ads/AdRecords.h"

#include <algorithm>

namespace platform {

void AdRecords::AddRequest(AdRequestRecord record)
{
    if (IsFullScreen(record.format))
        mostLoadsInFlight = std::max(mostLoadsInFlight, ++loadsInFlight[record.unit]);
    ++requestCounts[record.format];
    latestRequests.insert_or_assign(record.format, record);
    requests.Add(std::move(record));
}

void AdRecords::LoadAnswered(const std::string& unit)
{
    if (auto found = loadsInFlight.find(unit); found != loadsInFlight.end() && found->second > 0)
        --found->second;
}

void AdRecords::AddMetaData(MetaDataRecord record)
{
    latestMetaData.insert_or_assign(record.category, record);
    metaData.Add(std::move(record));
}

const AdRequestRecord* AdRecords::LatestRequest(AdFormat format) const
{
    auto found = latestRequests.find(format);
    return found == latestRequests.end() ? nullptr : &found->second;
}

const MetaDataRecord* AdRecords::LatestMetaData(const std::string& category) const
{
    auto found = latestMetaData.find(category);
    return found == latestMetaData.end() ? nullptr : &found->second;
}

size_t AdRecords::RequestCount(AdFormat format) const
{
    auto found = requestCounts.find(format);
    return found == requestCounts.end() ? 0 : found->second;
}

} // namespace platform
