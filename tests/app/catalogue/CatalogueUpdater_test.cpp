// The updater against Debian's nginx on loopback, as a CDN serves the catalogue: its interval, a 304 that keeps the
// held index without asking for the signature, indexes the store refuses, and no network.

#include "app/catalogue/CatalogueUpdater.h"

#include "platform/net/HttpClient.h"
#include "support/LogCapture.h"
#include "support/Minisign.h"
#include "support/TempDir.h"
#include "tests/app/support/CatalogueIndexText.h"
#include "tests/platform/net/LocalHttpServer.h"
#include "tests/platform/net/LocalNginx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using apptest::CatalogueIndexText;
using Outcome = CatalogueUpdater::Outcome;

constexpr double Minute = 60;

// The store's work at once, on the test's thread.
void RightAway(std::function<void()> work, std::function<void()> then)
{
    work();
    then();
}

class CatalogueUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_MINISIGN();
        if (LocalNginx::Binary().empty())
            GTEST_SKIP() << "nginx is not installed (Debian: nginx); the tests against a real server are skipped";
        key = minisign::MakeKeyPair(keys.Path(), "catalogue");
        other = minisign::MakeKeyPair(keys.Path(), "other");
        Publish(CatalogueIndexText(5));
        nginx = std::make_unique<LocalNginx>(served.Path());
        ASSERT_TRUE(nginx->Running()) << nginx->Error();
    }

    // Puts `index` on the server, signed by `by`. Each publication is dated a minute after the last, so that nginx
    // gives it a new ETag even within one second.
    void Publish(const std::string& index, const minisign::KeyPair* by = nullptr)
    {
        served.Write("index.json", index);
        minisign::Sign(by ? *by : key, served.Path() / "index.json");
        published += std::chrono::minutes(1);
        for (const char* name : {"index.json", "index.json.minisig"})
            std::filesystem::last_write_time(served.Path() / name, published);
    }

    std::unique_ptr<CatalogueUpdater> Updater(const std::string& url)
    {
        CatalogueSettings settings;
        settings.url = url;
        settings.publicKey = key.PublicText();
        auto updater = std::make_unique<CatalogueUpdater>(
            settings, data.Path() / "catalogue", http, RightAway, [this] { return now; },
            [this](std::shared_ptr<const CatalogueIndex> index, const std::string&) { held.push_back(index); });
        updater->OutcomeChanged.AddListener([this] { ++outcomesTold; });
        return updater;
    }
    std::unique_ptr<CatalogueUpdater> Updater() { return Updater(nginx->Url("/index.json")); }

    // Frames of a headless run until the request under way, if any, has ended.
    void Settle(CatalogueUpdater& updater)
    {
        for (int frame = 0; frame < 10 && (frame == 0 || updater.IsBusy()); ++frame) {
            http.WaitForIdle();
            updater.Poll();
        }
        ASSERT_FALSE(updater.IsBusy());
    }

    // The requests nginx answered for `path`, each as "PATH STATUS".
    // nginx logs a request once its answer has gone, so the client may have it before the line is written: up to
    // `awaited` lines are waited for (a few seconds at most), and what the log then holds is the answer.
    std::vector<std::string> Served(const std::string& path, size_t awaited = 1) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (true) {
            std::vector<std::string> answered;
            for (const std::string& line : nginx->AccessLog())
                if (line.starts_with("GET " + path + " "))
                    answered.push_back(line.substr(4, line.find(' ', 5 + path.size()) - 4));
            if (answered.size() >= awaited || std::chrono::steady_clock::now() > deadline)
                return answered;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::uint64_t HeldSequence() const { return held.empty() || !held.back() ? 0 : held.back()->sequence; }

    TempDir keys;
    TempDir served;
    TempDir data;
    minisign::KeyPair key;
    minisign::KeyPair other;
    std::filesystem::file_time_type published = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::unique_ptr<LocalNginx> nginx;
    platform::HttpClient http{platform::HttpClient::Delivery::AtWaitForIdle, platform::HttpSettings{.attempts = 1}};
    double now = 0;
    std::vector<std::shared_ptr<const CatalogueIndex>> held;
    int outcomesTold = 0;
};

TEST_F(CatalogueUpdaterTest, WithinTheIntervalNothingIsFetchedAndAfterItA304KeepsTheHeldIndexWithoutItsSignature)
{
    auto updater = Updater();
    updater->Start();
    Settle(*updater);
    EXPECT_EQ(updater->LastOutcome(), Outcome::Current);
    EXPECT_EQ(HeldSequence(), 5u);
    EXPECT_EQ(Served("/index.json"), std::vector<std::string>{"/index.json 200"});
    EXPECT_EQ(Served("/index.json.minisig"), std::vector<std::string>{"/index.json.minisig 200"});

    now += 59 * Minute;
    updater->RequestUpdate();
    Settle(*updater);
    EXPECT_EQ(Served("/index.json").size(), 1u) << "fetched within the interval";

    // Past it, the updater asks by itself, with the held index's validators.
    now += 2 * Minute;
    Settle(*updater);
    EXPECT_EQ(Served("/index.json", 2), (std::vector<std::string>{"/index.json 200", "/index.json 304"}));
    EXPECT_EQ(Served("/index.json.minisig").size(), 1u);
    EXPECT_EQ(held.size(), 1u);
    EXPECT_EQ(updater->LastOutcome(), Outcome::Current);
    EXPECT_EQ(outcomesTold, 1);

    // A new index past the next interval replaces it.
    Publish(CatalogueIndexText(6));
    now += 61 * Minute;
    updater->RequestUpdate();
    Settle(*updater);
    EXPECT_EQ(HeldSequence(), 6u);
    EXPECT_EQ(Served("/index.json.minisig", 2).size(), 2u);
}

TEST_F(CatalogueUpdaterTest, ARestartSendsTheStoredValidatorsSoAnUnchangedIndexIsA304)
{
    {
        auto first = Updater();
        first->Start();
        Settle(*first);
    }
    held.clear();
    auto restarted = Updater();
    restarted->Start();
    EXPECT_EQ(HeldSequence(), 5u);
    Settle(*restarted);
    EXPECT_EQ(restarted->LastOutcome(), Outcome::Current);
    EXPECT_EQ(Served("/index.json", 2), (std::vector<std::string>{"/index.json 200", "/index.json 304"}));
    EXPECT_EQ(Served("/index.json.minisig").size(), 1u);
}

TEST_F(CatalogueUpdaterTest, AnIndexTheStoreRefusesKeepsTheHeldOneAndSaysTheUpdateFailed)
{
    struct Case {
        const char* name;
        std::string index;
        const minisign::KeyPair* signer;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"signed by another key", CatalogueIndexText(6, "Other"), &other, "not the configured key"},
        {"a lower sequence", CatalogueIndexText(4, "Older"), nullptr, "an old index sent again"},
        {"not an index", "{\"format\": 1, \"sequence\": 7, \"addons\": [", nullptr, "Refused the catalogue index"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Publish(CatalogueIndexText(5));
        std::filesystem::remove_all(data.Path() / "catalogue");
        held.clear();
        outcomesTold = 0;
        auto updater = Updater();
        updater->Start();
        Settle(*updater);
        ASSERT_EQ(HeldSequence(), 5u);

        Publish(test.index, test.signer);
        now += 61 * Minute;
        LogCapture log;
        updater->RequestUpdate();
        Settle(*updater);
        EXPECT_EQ(updater->LastOutcome(), Outcome::Failed);
        EXPECT_EQ(outcomesTold, 2);
        EXPECT_EQ(held.size(), 1u) << "the held index was replaced";
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Refused the catalogue index"), 1u);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, test.logged), 1u);

        // What the store kept is what a restart finds.
        held.clear();
        auto restarted = Updater();
        restarted->Start();
        EXPECT_EQ(HeldSequence(), 5u);
    }
}

TEST_F(CatalogueUpdaterTest, WithoutNetworkTheOutcomeIsOfflineAndTheStoredIndexStays)
{
    auto online = Updater();
    online->Start();
    Settle(*online);
    ASSERT_EQ(HeldSequence(), 5u);
    held.clear();
    outcomesTold = 0;

    auto offline = Updater("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/index.json");
    offline->Start();
    EXPECT_EQ(HeldSequence(), 5u) << "the stored index is shown before the server answers";
    Settle(*offline);
    EXPECT_EQ(offline->LastOutcome(), Outcome::Offline);
    EXPECT_EQ(outcomesTold, 1);
    EXPECT_EQ(held.size(), 1u);
}

} // namespace
