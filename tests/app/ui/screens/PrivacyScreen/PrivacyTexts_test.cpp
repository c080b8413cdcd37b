// What the privacy and help pages tell a user, in every locale the app ships: the privacy text speaks of settings in
// words, not by the keys the preferences store them under, names the publisher's contact where the page fills it in,
// and both pages say that the app is not an official product of the game.

#include "app/core/PreferenceKeys.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;
namespace Keys = CoreV2::Core::PreferenceKeys;

nlohmann::json Read(const fs::path& file)
{
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

const fs::path Assets{MODSHELF_ASSETS_DIR};

const nlohmann::json& Each(const nlohmann::json& node, const char* part)
{
    static const nlohmann::json none = nlohmann::json::array();
    auto found = node.find(part);
    return found == node.end() ? none : *found;
}

// The first component of the template, its own or a descendant's, for which `match` holds; null when none does.
template <class Match>
const nlohmann::json* FindComponent(const nlohmann::json& node, const Match& match)
{
    for (const auto& component : Each(node, "components")) {
        if (match(component))
            return &component;
    }
    for (const auto& child : Each(node, "children")) {
        if (const nlohmann::json* found = FindComponent(child, match))
            return found;
    }
    return nullptr;
}

TEST(PrivacyTexts, EveryLocaleSpeaksInWordsNamesTheContactAndSaysTheAppIsUnofficial)
{
    const std::string_view keys[] = {Keys::SoundLvKey,    Keys::SoundOnKey,           Keys::LocaleKey,
                                     Keys::IsAdmobNpaKey, Keys::IsUnityAdsConsentKey, Keys::LastModNameKey};
    for (const auto& locale : Read(Assets / "localization/locales.json")) {
        std::string code = locale.at("code");
        SCOPED_TRACE(code);
        nlohmann::json table = Read(Assets / "localization" / code / "Translations.json");
        std::string policy = table.at("privacy_text");
        for (std::string_view key : keys) {
            std::regex word("\\b" + std::string(key) + "\\b");
            EXPECT_FALSE(std::regex_search(policy, word)) << key;
        }
        EXPECT_NE(policy.find("{contact}"), std::string::npos);
        std::string notice = table.at("unofficial_notice");
        EXPECT_FALSE(notice.empty());
        EXPECT_NE(policy.find(notice), std::string::npos);
    }
}

TEST(PrivacyTexts, ThePagesCarryTheContactAndTheNotice)
{
    nlohmann::json privacy = Read(Assets / "prefabs/pages/Privacy.prefab.json");
    const nlohmann::json* view =
        FindComponent(privacy, [](const nlohmann::json& c) { return c.value("type", "") == "PrivacyScreenView"; });
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->value("publisherContact", "").empty());
    EXPECT_NE(FindComponent(Read(Assets / "prefabs/pages/Instruction.prefab.json"),
                            [](const nlohmann::json& c) { return c.value("key", "") == "unofficial_notice"; }),
              nullptr);
}

} // namespace
