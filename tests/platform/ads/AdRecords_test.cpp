#include "platform/ads/AdRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::AdFormat;
using platform::AdRecords;

// An app that runs for days asks for ads without end; what a script can still check stays, and nothing else grows.
TEST(AdRecords, ALongRunKeepsTheLatestOfEachKindAndABoundedHistory)
{
    constexpr int Cycles = 20000;
    AdRecords records;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        std::string n = std::to_string(cycle);
        records.AddRequest({AdFormat::AdmobInterstitial, "ca-interstitial", {{"npa", n}}, double(cycle)});
        records.AddRequest({AdFormat::UnityVideo, "Rewarded_Android", {}, double(cycle)});
        records.LoadAnswered("ca-interstitial");
        records.LoadAnswered("Rewarded_Android");
        if (cycle % 2 == 0)
            records.AddMetaData({"gdpr", {{"consent", n}}});
    }
    // The banner was asked for once, at the start, and is still the one a check reads.
    records.AddRequest({AdFormat::AdmobBanner, "ca-banner", {{"npa", "1"}}, 0});

    EXPECT_EQ(records.Requests().size(), AdRecords::RequestHistory);
    EXPECT_EQ(records.MetaData().size(), AdRecords::MetaDataHistory);
    EXPECT_EQ(records.Requests().back().unit, "ca-banner");
    EXPECT_EQ(records.RequestCount(), 2u * Cycles + 1);
    EXPECT_EQ(records.MetaDataCount(), size_t(Cycles / 2));
    EXPECT_EQ(records.RequestCount(AdFormat::AdmobInterstitial), size_t(Cycles));
    EXPECT_EQ(records.RequestCount(AdFormat::AdmobRewarded), 0u);
    EXPECT_EQ(records.MostLoadsInFlight(), 1);

    const std::string last = std::to_string(Cycles - 1);
    ASSERT_NE(records.LatestRequest(AdFormat::AdmobInterstitial), nullptr);
    EXPECT_EQ(records.LatestRequest(AdFormat::AdmobInterstitial)->extras.at("npa"), last);
    ASSERT_NE(records.LatestRequest(AdFormat::UnityVideo), nullptr);
    EXPECT_EQ(records.LatestRequest(AdFormat::UnityVideo)->time, Cycles - 1);
    EXPECT_EQ(records.LatestRequest(AdFormat::AdmobRewarded), nullptr);
    ASSERT_NE(records.LatestMetaData("gdpr"), nullptr);
    EXPECT_EQ(records.LatestMetaData("gdpr")->entries.at("consent"), std::to_string(Cycles - 2));
    EXPECT_EQ(records.LatestMetaData("privacy"), nullptr);
}

// The first request of a kind, made long before the history's window, is still what the check of its kind reads.
TEST(AdRecords, TheLatestOfAKindOutlivesTheHistory)
{
    AdRecords records;
    records.AddMetaData({"privacy", {{"consent", "true"}}});
    records.AddRequest({AdFormat::AdmobAppOpen, "ca-appopen", {{"npa", "0"}}, 0});
    for (size_t i = 0; i < AdRecords::RequestHistory + AdRecords::MetaDataHistory; ++i) {
        records.AddRequest({AdFormat::AdmobBanner, "ca-banner", {}, 1});
        records.AddMetaData({"gdpr", {}});
    }
    ASSERT_NE(records.LatestRequest(AdFormat::AdmobAppOpen), nullptr);
    EXPECT_EQ(records.LatestRequest(AdFormat::AdmobAppOpen)->extras.at("npa"), "0");
    ASSERT_NE(records.LatestMetaData("privacy"), nullptr);
    EXPECT_EQ(records.LatestMetaData("privacy")->entries.at("consent"), "true");
    EXPECT_EQ(records.RequestCount(AdFormat::AdmobAppOpen), 1u);
}

} // namespace
