#pragma once

// The ad formats the two SDK stand-ins simulate and what a format's loads and shows do, under the names the device
// profile and the script commands use ("admob.banner", "fill", "fail-present").

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdNetwork { Admob, Unity };

enum class AdFormat { AdmobBanner, AdmobInterstitial, AdmobRewarded, AdmobAppOpen, UnityVideo, UnityBanner };

inline constexpr std::array<AdFormat, 6> AllAdFormats{AdFormat::AdmobBanner,   AdFormat::AdmobInterstitial,
                                                      AdFormat::AdmobRewarded, AdFormat::AdmobAppOpen,
                                                      AdFormat::UnityVideo,    AdFormat::UnityBanner};

// fill: loads succeed. nofill: loads fail for want of an ad. error: loads fail with an internal error.
// fail-present: loads succeed, shows fail to present. null: a load completes with neither an ad nor an error.
enum class AdBehaviour { Fill, NoFill, Error, FailPresent, Null };

std::string_view ToString(AdFormat format);
std::string_view ToString(AdBehaviour behaviour);
std::optional<AdFormat> ParseAdFormat(std::string_view text);
std::optional<AdBehaviour> ParseAdBehaviour(std::string_view text);

AdNetwork NetworkOf(AdFormat format);
bool IsFullScreen(AdFormat format);
// fail-present only for formats that are shown full screen; null only for the first network's full-screen loads,
// the only ones that complete through one callback taking an ad or an error.
bool Accepts(AdFormat format, AdBehaviour behaviour);
// The behaviours `format` accepts, for messages: "fill, nofill or error".
std::string AcceptedBehaviours(AdFormat format);

} // namespace platform
