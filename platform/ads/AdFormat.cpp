#include "platform/ads/AdFormat.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr std::array<std::pair<AdFormat, std::string_view>, 6> FormatNames{{
    {AdFormat::AdmobBanner, "admob.banner"},
    {AdFormat::AdmobInterstitial, "admob.interstitial"},
    {AdFormat::AdmobRewarded, "admob.rewarded"},
    {AdFormat::AdmobAppOpen, "admob.appopen"},
    {AdFormat::UnityVideo, "unity.video"},
    {AdFormat::UnityBanner, "unity.banner"},
}};

constexpr std::array<std::pair<AdBehaviour, std::string_view>, 5> BehaviourNames{{
    {AdBehaviour::Fill, "fill"},
    {AdBehaviour::NoFill, "nofill"},
    {AdBehaviour::Error, "error"},
    {AdBehaviour::FailPresent, "fail-present"},
    {AdBehaviour::Null, "null"},
}};

template <class Table, class Key>
auto Lookup(const Table& table, Key key) -> std::string_view
{
    for (auto& [value, name] : table) {
        if (value == key)
            return name;
    }
    return "?";
}

template <class T, class Table>
std::optional<T> Reverse(const Table& table, std::string_view text)
{
    for (auto& [value, name] : table) {
        if (name == text)
            return value;
    }
    return std::nullopt;
}

} // namespace

std::string_view ToString(AdFormat format) { return Lookup(FormatNames, format); }
std::string_view ToString(AdBehaviour behaviour) { return Lookup(BehaviourNames, behaviour); }
std::optional<AdFormat> ParseAdFormat(std::string_view text) { return Reverse<AdFormat>(FormatNames, text); }
std::optional<AdBehaviour> ParseAdBehaviour(std::string_view text)
{
    return Reverse<AdBehaviour>(BehaviourNames, text);
}

AdNetwork NetworkOf(AdFormat format)
{
    return format == AdFormat::UnityVideo || format == AdFormat::UnityBanner ? AdNetwork::Unity : AdNetwork::Admob;
}

bool IsFullScreen(AdFormat format) { return format != AdFormat::AdmobBanner && format != AdFormat::UnityBanner; }

bool Accepts(AdFormat format, AdBehaviour behaviour)
{
    switch (behaviour) {
    case AdBehaviour::FailPresent: return IsFullScreen(format);
    case AdBehaviour::Null: return IsFullScreen(format) && NetworkOf(format) == AdNetwork::Admob;
    default: return true;
    }
}

std::string AcceptedBehaviours(AdFormat format)
{
    std::vector<std::string_view> names;
    for (auto& [behaviour, name] : BehaviourNames) {
        if (Accepts(format, behaviour))
            names.push_back(name);
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    return text;
}

} // namespace platform
