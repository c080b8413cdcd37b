#pragma once

// What the app asked of the ad networks: load requests (format, unit or placement, extra parameters and the virtual
// time it was made) and the metadata records passed to the second network. The latest request of each format and
// the latest record of each category, which the `expect ad-request` and `expect metadata` script checks read, are
// always kept, and so is the number of requests of each format; beside them only the most recent RequestHistory
// requests and MetaDataHistory records are kept, in the order they came, so a run of any length keeps the same
// number of records. It also counts the full-screen loads still waiting for their answer, so that a test can tell
// whether the app ever had two of one unit in flight. UI thread only, as the SDK operations that write them are.

#include "platform/ads/AdFormat.h"
#include "platform/util/RecentRecords.h"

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
    // Enough to look back over several minutes of a busy run.
    static constexpr size_t RequestHistory = 256;
    static constexpr size_t MetaDataHistory = 64;

    void AddRequest(AdRequestRecord record);
    // The SDK has answered a full-screen load of `unit` (the first network's unit or the second's placement).
    void LoadAnswered(const std::string& unit);
    // The most full-screen loads of one unit or placement that were ever waiting for their answer at once.
    int MostLoadsInFlight() const { return mostLoadsInFlight; }
    void AddMetaData(MetaDataRecord record);

    // The most recent requests and records, oldest first.
    const std::vector<AdRequestRecord>& Requests() const { return requests.Kept(); }
    const std::vector<MetaDataRecord>& MetaData() const { return metaData.Kept(); }

    // The latest of its kind, or null when there is none yet; valid until the next record of that kind.
    const AdRequestRecord* LatestRequest(AdFormat format) const;
    const MetaDataRecord* LatestMetaData(const std::string& category) const;
    // Requests made in all, the ones no longer kept included.
    size_t RequestCount(AdFormat format) const;
    size_t RequestCount() const { return requests.Count(); }
    size_t MetaDataCount() const { return metaData.Count(); }

private:
    RecentRecords<AdRequestRecord> requests{RequestHistory};
    RecentRecords<MetaDataRecord> metaData{MetaDataHistory};
    std::map<AdFormat, AdRequestRecord> latestRequests;
    std::map<AdFormat, size_t> requestCounts;
    // Per category the app uses, which is a handful.
    std::map<std::string, MetaDataRecord> latestMetaData;
    std::map<std::string, int> loadsInFlight;
    int mostLoadsInFlight = 0;
};

} // namespace platform
