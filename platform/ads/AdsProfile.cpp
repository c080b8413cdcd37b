#include "platform/ads/AdsProfile.h"

#include "platform/scene/LoadError.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform {

namespace {

using Json = nlohmann::json;

// Throws LoadFailure at the first thing that does not fit; Parse turns it into its result.
struct Reader {
    const std::string& file;

    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const
    {
        throw LoadFailure(LoadError(file, pointer, message));
    }

    void ExpectObject(const Json& json, const std::string& pointer, std::initializer_list<std::string_view> keys) const
    {
        if (!json.is_object())
            Fail(pointer, "expected an object");
        for (auto& [key, value] : json.items()) {
            bool known = false;
            for (std::string_view allowed : keys)
                known = known || key == allowed;
            if (known)
                continue;
            std::string list;
            for (std::string_view allowed : keys)
                list += (list.empty() ? "" : ", ") + std::string(allowed);
            Fail(pointer + "/" + key, "expected one of " + list);
        }
    }

    double Rate(const Json& json, const std::string& pointer) const
    {
        if (!json.is_number() || !(json.get<double>() >= 0 && json.get<double>() <= 1))
            Fail(pointer, "expected a rate, a number from 0 to 1");
        return json.get<double>();
    }

    // A number of seconds, or a [min, max] range of them.
    void Latency(const Json& json, const std::string& pointer, AdFormatProfile& out) const
    {
        if (!json.is_array()) {
            out.latency = Seconds(json, pointer);
            out.latencyMax = 0;
            return;
        }
        if (json.size() != 2)
            Fail(pointer, "expected seconds, or a range of two: [min, max]");
        out.latency = Seconds(json[0], pointer + "/0");
        out.latencyMax = Seconds(json[1], pointer + "/1");
        if (out.latencyMax < out.latency)
            Fail(pointer, "expected a range whose max is not below its min");
    }

    double Seconds(const Json& json, const std::string& pointer) const
    {
        // A day at most: the overlays count seconds down in whole numbers.
        constexpr double MaxSeconds = 24 * 60 * 60;
        if (!json.is_number() || !(json.get<double>() >= 0 && json.get<double>() <= MaxSeconds))
            Fail(pointer, "expected seconds, a number from 0 to 86400");
        return json.get<double>();
    }

    void Format(const Json& json, const std::string& pointer, AdFormat format, AdFormatProfile& out,
                std::initializer_list<std::string_view> keys) const
    {
        ExpectObject(json, pointer, keys);
        if (auto b = json.find("behaviour"); b != json.end()) {
            auto behaviour = b->is_string() ? ParseAdBehaviour(b->get<std::string>()) : std::nullopt;
            if (!behaviour || !Accepts(format, *behaviour))
                Fail(pointer + "/behaviour", "expected " + AcceptedBehaviours(format));
            out.behaviour = *behaviour;
        }
        if (auto l = json.find("latency"); l != json.end())
            Latency(*l, pointer + "/latency", out);
        if (auto r = json.find("fillRate"); r != json.end())
            out.fillRate = Rate(*r, pointer + "/fillRate");
        if (auto r = json.find("failureRate"); r != json.end())
            out.failureRate = Rate(*r, pointer + "/failureRate");
    }
};

void ParseSection(const Reader& read, const Json& section, AdsProfile& profile)
{
    read.ExpectObject(section, "/ads", {"seed", "admob", "unity"});
    if (auto seed = section.find("seed"); seed != section.end()) {
        if (!seed->is_number_unsigned() || seed->get<std::uint64_t>() > UINT32_MAX)
            read.Fail("/ads/seed", "expected a whole number from 0 to 4294967295");
        profile.seed = seed->get<std::uint32_t>();
    }
    if (auto admob = section.find("admob"); admob != section.end()) {
        read.ExpectObject(*admob, "/ads/admob", {"thread", "banner", "interstitial", "rewarded", "appopen"});
        if (auto thread = admob->find("thread"); thread != admob->end()) {
            if (*thread == "worker")
                profile.admobThread = CallbackThread::Worker;
            else if (*thread == "ui")
                profile.admobThread = CallbackThread::Ui;
            else if (*thread == "free")
                profile.admobThread = CallbackThread::Free;
            else
                read.Fail("/ads/admob/thread", "expected \"worker\", \"ui\" or \"free\"");
        }
        const std::pair<const char*, AdFormat> formats[] = {
            {"banner", AdFormat::AdmobBanner},
            {"interstitial", AdFormat::AdmobInterstitial},
            {"appopen", AdFormat::AdmobAppOpen},
        };
        for (auto& [key, format] : formats) {
            if (auto f = admob->find(key); f != admob->end())
                read.Format(*f, std::string("/ads/admob/") + key, format, profile[format],
                            {"behaviour", "latency", "fillRate", "failureRate"});
        }
        if (auto f = admob->find("rewarded"); f != admob->end()) {
            read.Format(*f, "/ads/admob/rewarded", AdFormat::AdmobRewarded, profile[AdFormat::AdmobRewarded],
                        {"behaviour", "latency", "fillRate", "failureRate", "rewardAfter"});
            if (auto r = f->find("rewardAfter"); r != f->end())
                profile.rewardSeconds = read.Seconds(*r, "/ads/admob/rewarded/rewardAfter");
        }
    }
    if (auto unity = section.find("unity"); unity != section.end()) {
        read.ExpectObject(*unity, "/ads/unity", {"initialize", "video", "banner"});
        if (auto init = unity->find("initialize"); init != unity->end()) {
            if (*init == "ok")
                profile.unityInitializes = true;
            else if (*init == "fail")
                profile.unityInitializes = false;
            else
                read.Fail("/ads/unity/initialize", "expected \"ok\" or \"fail\"");
        }
        if (auto f = unity->find("video"); f != unity->end()) {
            read.Format(*f, "/ads/unity/video", AdFormat::UnityVideo, profile[AdFormat::UnityVideo],
                        {"behaviour", "latency", "fillRate", "failureRate", "length"});
            if (auto l = f->find("length"); l != f->end())
                profile.videoSeconds = read.Seconds(*l, "/ads/unity/video/length");
        }
        if (auto f = unity->find("banner"); f != unity->end())
            read.Format(*f, "/ads/unity/banner", AdFormat::UnityBanner, profile[AdFormat::UnityBanner],
                        {"behaviour", "latency", "fillRate", "failureRate"});
    }
}

} // namespace

AdFormatProfile::Load AdFormatProfile::Draw(std::mt19937& random) const
{
    Load load{behaviour, latency};
    if (latencyMax > latency)
        load.latency = std::uniform_real_distribution<double>(latency, latencyMax)(random);
    const bool fills = behaviour == AdBehaviour::Fill || behaviour == AdBehaviour::FailPresent;
    if (fills && (failureRate > 0 || fillRate < 1)) {
        double draw = std::uniform_real_distribution<double>(0, 1)(random);
        if (draw < failureRate)
            load.behaviour = AdBehaviour::Error;
        else if (draw < failureRate + (1 - failureRate) * (1 - fillRate))
            load.behaviour = AdBehaviour::NoFill;
    }
    return load;
}

Status AdsProfile::Parse(const nlohmann::json& section, const std::string& file, AdsProfile& profile)
{
    // Parsed into a copy, so a bad section leaves the profile as it was.
    AdsProfile parsed = profile;
    try {
        ParseSection(Reader{file}, section, parsed);
    } catch (const LoadFailure& failure) {
        return failure.error;
    }
    profile = parsed;
    return {};
}

} // namespace platform
