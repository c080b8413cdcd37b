#pragma once

// What the app asked of the ad networks: every load request (its format, unit or placement, extra parameters and the
// virtual time it was made) and every metadata record passed to the second network, in the order they came. Tests and
// the `expect ad-request` and `expect metadata` script checks read them. It also counts the full-screen loads still
// waiting for their answer, so that a test can tell whether the app ever had two of one unit in flight. UI thread only,
// as the SDK operations that write them are.

#include "platform/ads/AdFormat.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

struct AdRequestRecord {
    AdFormat format;
    // The first network's unit identifier or the second network's placement.
    std::string unit;
    std::map<std::string, std::string> extras;
    // Time::Realtime() when it was asked for.
    double time = 0;
};

struct MetaDataRecord {
    std::string category;
    std::map<std::string, std::string> entries;
};

class AdRecords {
public:
    void AddRequest(AdRequestRecord record);
    // The SDK has answered a full-screen load of `unit` (the first network's unit or the second's placement).
    void LoadAnswered(const std::string& unit);
    // The most full-screen loads of one unit or placement that were ever waiting for their answer at once.
    int MostLoadsInFlight() const { return mostLoadsInFlight; }
    void AddMetaData(MetaDataRecord record) { metaData.push_back(std::move(record)); }

    const std::vector<AdRequestRecord>& Requests() const { return requests; }
    const std::vector<MetaDataRecord>& MetaData() const { return metaData; }

    // The latest of its kind, or null when there is none yet.
    const AdRequestRecord* LatestRequest(AdFormat format) const;
    const MetaDataRecord* LatestMetaData(const std::string& category) const;
    size_t RequestCount(AdFormat format) const;

private:
    std::vector<AdRequestRecord> requests;
    std::vector<MetaDataRecord> metaData;
    std::map<std::string, int> loadsInFlight;
    int mostLoadsInFlight = 0;
};

} // namespace platform
