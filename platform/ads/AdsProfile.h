#pragma once

// How the simulated device's ad networks behave: per format, what its loads do and how long they take in seconds of
// virtual (unscaled) time; on which thread the first network delivers its callbacks; whether the second network
// initialises; how long a rewarded ad counts down to its reward and a video plays. Read from the device profile's
// "ads" section and changed by the `ads` script command; the stand-ins read it when a load is asked for.
// A flaky network: a load that would fill fails with an error at "failureRate", else finds no ad at 1 - "fillRate",
// and takes a latency drawn evenly from a [min, max] range; the draws follow "seed", so a run repeats.
//
//   "ads": {
//     "seed": 1,
//     "admob": { "thread": "worker" | "ui" | "free",
//                "banner" | "interstitial" | "rewarded" | "appopen": { "behaviour": "fill", "latency": 0.5 },
//                "rewarded": { ..., "rewardAfter": 5 } },
//     "unity": { "initialize": "ok" | "fail",
//                "video" | "banner": { "behaviour": "fill", "latency": [0.2, 3], "fillRate": 0.8,
//                                      "failureRate": 0.1 },
//                "video": { ..., "length": 5 } }
//   }

#include "platform/ads/AdFormat.h"
#include "platform/base/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace platform {

// Worker: on the stand-in's thread, the UI thread waiting for each; Ui: on the UI thread; Free: on the stand-in's
// thread after a random delay, racing the frame (platform/ads/FreeCallbackThread.h).
enum class CallbackThread { Worker, Ui, Free };

struct AdFormatProfile {
    AdBehaviour behaviour = AdBehaviour::Fill;
    // The shortest latency; a longer latencyMax makes it a range.
    double latency = 0.5;
    double latencyMax = 0;
    double fillRate = 1;
    double failureRate = 0;

    struct Load {
        AdBehaviour behaviour;
        double latency;
    };
    // What one load does: the behaviour, made flaky by the rates, and its latency. Draws only what is random.
    Load Draw(std::mt19937& random) const;
};

struct AdsProfile {
    std::array<AdFormatProfile, AllAdFormats.size()> formats{};
    CallbackThread admobThread = CallbackThread::Worker;
    // Seeds the stand-ins' draws for the rates and latency ranges.
    std::uint32_t seed = 1;
    bool unityInitializes = true;
    // From a rewarded ad's show to its reward.
    double rewardSeconds = 5;
    // From a video's show to its end.
    double videoSeconds = 5;

    AdFormatProfile& operator[](AdFormat format) { return formats[static_cast<size_t>(format)]; }
    const AdFormatProfile& operator[](AdFormat format) const { return formats[static_cast<size_t>(format)]; }

    // Reads the "ads" section over `profile`'s values; keys it leaves out keep them. `file` names the source in errors.
    // A failure is a LoadError, and leaves `profile` as it was.
    static Status Parse(const nlohmann::json& section, const std::string& file, AdsProfile& profile);
};

} // namespace platform
