#include "app/mods/AddonCheck.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::filesystem::path Fixtures = std::filesystem::path(MODSHELF_SOURCE_DIR) / "tests/fixtures/addons";

using Refused = std::pair<std::optional<platform::ErrorKind>, std::string>;

// The kind and cause of a refusal; none and nothing for a sound file.
Refused Refusal(const platform::Result<AddonCheck::Findings>& result)
{
    if (result)
        return {std::nullopt, ""};
    return {result.GetError().kind, result.GetError().cause};
}

TEST(AddonCheck, EveryShippedAddonIsSound)
{
    int checked = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MODSHELF_ASSETS_DIR) / "addons")) {
        SCOPED_TRACE(entry.path().string());
        auto result = AddonCheck::Check(entry.path());
        ASSERT_TRUE(result) << result.GetError().cause;
        EXPECT_TRUE(result->warnings.empty()) << result->warnings.front();
        EXPECT_TRUE(result->missingDependencies.empty()) << result->missingDependencies.front();
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

TEST(AddonCheck, TellsEachPacksHeaderAndReadsItsDetailsWhenAsked)
{
    const auto dragons = std::filesystem::path(MODSHELF_ASSETS_DIR) / "addons/01_Dragons.mcaddon";
    for (auto details : {AddonCheck::Details::Skip, AddonCheck::Details::Read}) {
        const bool read = details == AddonCheck::Details::Read;
        SCOPED_TRACE(read ? "details read" : "details skipped");
        auto result = AddonCheck::Check(dragons, AddonCheck::Budget{}, details);
        ASSERT_TRUE(result) << result.GetError().Message();
        EXPECT_THAT(result->warnings, IsEmpty());
        ASSERT_EQ(result->packs.size(), 2u);
        const AddonCheck::Pack& behaviour = result->packs[0];
        EXPECT_EQ(behaviour.where, "Dragons_BP/manifest.json");
        EXPECT_EQ(behaviour.manifest.name, read ? "Dragons Behaviour Pack" : "pack.name");
        EXPECT_EQ(behaviour.manifest.description,
                  read ? "Adds dragons in three colours: fire, forest and ice. They live in the mountains, or use the "
                         "Dragon Spawn Egg. Tame one with raw beef, then ride it and steer it."
                       : "pack.description");
        EXPECT_EQ(behaviour.manifest.version, "1.0.0");
        EXPECT_EQ(behaviour.manifest.minEngineVersion, "1.19.0");
        EXPECT_EQ(behaviour.texts.size(), read ? 4u : 0u);
        if (read) {
            EXPECT_EQ(behaviour.texts.at("de_DE").name, "Drachen – Verhaltenspaket");
        }
        // A PNG's signature.
        EXPECT_EQ(behaviour.icon.size() > 8 && behaviour.icon[1] == 'P' && behaviour.icon[2] == 'N', read);
    }
}

// Packs that name themselves by keys of their texts/*.lang, in a folder and nested as .mcpack: the English text in
// the manifest, the other languages beside it, and a warning for each text the check could not take.
TEST(AddonCheck, ReadsEachPacksTextsFromItsLanguageFiles)
{
    struct Pack {
        std::string where;
        std::string name;
        std::string description;
        std::map<std::string, AddonCheck::Texts, std::less<>> texts;
    };
    struct Case {
        const char* file;
        std::vector<Pack> packs;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"sound_nested_texts.mcaddon",
         {{"Fixture_BP.mcpack > manifest.json",
           "Fixture Behaviour Pack",
           "A fixture #1.",
           {{"de_DE", {"Fixture-Verhaltenspaket", "Eine Vorlage."}}}},
          {"Fixture_RP.mcpack > manifest.json",
           "Fixture Resource Pack",
           "pack.description",
           {{"pt_BR", {"", "Um modelo."}}}}},
         {"Fixture_RP.mcpack > manifest.json: header.description \"pack.description\" has no text in "
          "Fixture_RP.mcpack > texts/en_US.lang"}},
        {"sound_folder_texts.mcaddon",
         {{"Fixture_BP/manifest.json", "Fixture Behaviour Pack", "A fixture.", {}},
          {"Fixture_RP/manifest.json", "pack.name", "pack.description", {}}},
         {"Fixture_BP/texts/es_ES.lang, line 1: the text of pack.name is not UTF-8",
          "Fixture_BP/texts/ru_RU.lang is larger than 1048576 bytes",
          "Fixture_RP/manifest.json: header.name \"pack.name\" has no text in Fixture_RP/texts/en_US.lang",
          "Fixture_RP/manifest.json: header.description \"pack.description\" has no text in "
          "Fixture_RP/texts/en_US.lang"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto result = AddonCheck::Check(Fixtures / c.file, AddonCheck::Budget{}, AddonCheck::Details::Read);
        ASSERT_TRUE(result) << result.GetError().Message();
        EXPECT_EQ(result->warnings, c.warnings);
        ASSERT_EQ(result->packs.size(), c.packs.size());
        for (size_t i = 0; i < c.packs.size(); ++i) {
            const AddonCheck::Pack& found = result->packs[i];
            EXPECT_EQ(found.where, c.packs[i].where);
            EXPECT_EQ(found.manifest.name, c.packs[i].name) << found.where;
            EXPECT_EQ(found.manifest.description, c.packs[i].description) << found.where;
            EXPECT_EQ(found.texts, c.packs[i].texts) << found.where;
        }
    }
}

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same archive grown past the size the check reads whole, by the longest archive comment there is; nothing when
// the file does not end with an end record without a comment.
std::string WithLongComment(std::string zip)
{
    constexpr size_t EndRecord = 22;
    if (zip.size() < EndRecord || zip.compare(zip.size() - EndRecord, 4, "PK\x05\x06") != 0)
        return {};
    zip[zip.size() - 2] = '\xff';
    zip[zip.size() - 1] = '\xff';
    return zip + std::string(0xffff, '#');
}

// Each fixture, made by tools/make_addons.py --fixtures: the warnings and missing dependencies a sound one must
// give, or a part of the first problem a damaged one must name.
TEST(AddonCheck, RefusesOnlyWhatCannotWork)
{
    struct Case {
        const char* file;
        const char* problem; // empty: sound
        std::vector<std::string> warnings = {};
        std::vector<std::string> missing = {};
    };
    const Case cases[] = {
        {"sound_folders.mcaddon", ""},
        {"sound_nested.mcaddon", ""},
        {"sound_nested_large.mcaddon", ""},
        {"sound_format_3.mcaddon", ""},
        {"sound_prerelease_version.mcaddon", ""},
        {"sound_game_module.mcaddon", ""},
        {"sound_windows_names.mcaddon", ""},
        {"sound_hand_written_manifest.mcaddon", ""},
        {"sound_missing_dependency.mcaddon", "", {}, {"1aa3aab0-d0a4-52d9-ba0f-d8c3ba2a2308"}},
        {"sound_missing_module.mcaddon", "", {}, {"@example/helpers"}},
        {"sound_odd_dependencies.mcaddon", "", {"Fixture_BP/manifest.json depends on itself"}},
        {"sound_macosx_folder.mcaddon", "", {"__MACOSX/ has no manifest.json"}},
        {"sound_nested_not_a_zip.mcaddon", "", {"Extra.mcpack is not a zip archive: Not a zip archive"}},
        {"sound_nested_two_deep.mcaddon",
         "",
         {"Extra.mcpack > Inner.mcpack is a pack archive inside a pack archive", "Extra.mcpack holds no pack"}},
        {"sound_no_format_version.mcaddon", "", {"Fixture_BP/manifest.json has no format_version"}},
        {"sound_negative_version.mcaddon", "", {"Fixture_RP/manifest.json: header.version is not a version"}},
        {"sound_no_modules.mcaddon", "", {"Fixture_RP/manifest.json has no modules"}},
        {"sound_nested_bad_version.mcaddon",
         "",
         {"Fixture_RP.mcpack > manifest.json: header.version is not a version"}},
        {"sound_nested_large_bad_version.mcaddon",
         "",
         {"Fixture_RP.mcpack > manifest.json: header.version is not a version"}},
        // An install reads no more than the manifests: none of what the packs' texts would warn of.
        {"sound_nested_texts.mcaddon", ""},
        {"sound_folder_texts.mcaddon", ""},
        {"not_a_zip.mcaddon", "not a zip archive"},
        {"truncated.mcaddon", "not a zip archive"},
        {"no_pack.mcaddon", "the archive holds no pack"},
        {"pack_without_manifest.mcaddon", "the archive holds no pack: Fixture_BP/ has no manifest.json"},
        {"nested_not_a_zip.mcaddon", "the archive holds no pack: Fixture_BP.mcpack is not a zip archive"},
        {"manifest_not_json.mcaddon", "Fixture_BP/manifest.json is not a JSON object"},
        {"bad_uuid.mcaddon", "Fixture_BP/manifest.json: header.uuid is not a UUID"},
        {"nested_bad_uuid.mcaddon", "Fixture_RP.mcpack > manifest.json: header.uuid is not a UUID"},
        {"parent_entry.mcaddon", "\"../escape.txt\" would leave the archive's folder"},
        {"absolute_entry.mcaddon", "\"/tmp/escape.txt\" would leave the archive's folder"},
        {"windows_parent_entry.mcaddon", "\"Fixture_BP\\..\\..\\escape.txt\" would leave the archive's folder"},
        {"drive_entry.mcaddon", "\"C:\\escape.txt\" would leave the archive's folder"},
        {"symlink_entry.mcaddon", "\"Fixture_BP/textures\" is a symbolic link"},
        {"nested_false_size.mcaddon", "Fixture_BP.mcpack ends before its recorded size"},
    };
    // Small files are read whole and checked from memory, larger ones opened by path: each fixture both ways.
    TempDir large;
    for (const Case& c : cases) {
        std::string grown = WithLongComment(ReadBytes(Fixtures / c.file));
        if (!grown.empty())
            large.Write(c.file, grown);
        for (const std::filesystem::path& file : {Fixtures / c.file, large.Path() / c.file}) {
            if (!std::filesystem::exists(file))
                continue;
            SCOPED_TRACE(file.string());
            auto result = AddonCheck::Check(file);
            if (std::string(c.problem).empty()) {
                ASSERT_TRUE(result) << result.GetError().cause;
                EXPECT_EQ(result->warnings, c.warnings);
                EXPECT_EQ(result->missingDependencies, c.missing);
            } else {
                ASSERT_FALSE(result);
                EXPECT_EQ(result.GetError().kind, AddonCheck::Damaged);
                EXPECT_EQ(result.GetError().where, file.string());
                EXPECT_THAT(result.GetError().cause, HasSubstr(c.problem));
            }
        }
    }
    // Every archive but the two that are none was grown.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(large.Path()), {}), std::size(cases) - 2);
    // Every fixture is in the table, under the name that says which side it is on.
    size_t fixtures = 0;
    for (auto& entry : std::filesystem::directory_iterator(Fixtures)) {
        std::string name = entry.path().filename().string();
        auto c = std::find_if(std::begin(cases), std::end(cases), [&name](const Case& k) { return name == k.file; });
        ASSERT_NE(c, std::end(cases)) << name << " is not checked";
        EXPECT_EQ(name.starts_with("sound_"), std::string(c->problem).empty()) << name;
        ++fixtures;
    }
    EXPECT_EQ(fixtures, std::size(cases));
}

// What inflating nested packs and manifests may cost one check: past the bytes, the add-on is refused, at the
// entry that crosses them; the directory's sizes already decide, so a pack beyond them is not inflated at all.
TEST(AddonCheck, WhatTheAddonInflatesIsBounded)
{
    struct Case {
        const char* file;
        std::uint64_t bytes;
        const char* problem; // empty: sound
    };
    const Case cases[] = {
        {"sound_nested_large.mcaddon", 40 << 20, ""},
        {"sound_nested_large.mcaddon", 24 << 20,
         "Fixture_RP.mcpack: the add-on's packs inflate to more than 25165824 bytes"},
        {"sound_nested_large.mcaddon", 8 << 20,
         "Fixture_BP.mcpack: the add-on's packs inflate to more than 8388608 bytes"},
        {"sound_folders.mcaddon", 100, "Fixture_BP/manifest.json: the add-on's packs inflate to more than 100 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + std::to_string(c.bytes) + " bytes");
        AddonCheck::Budget budget;
        budget.bytes = c.bytes;
        auto result = AddonCheck::Check(Fixtures / c.file, budget);
        bool sound = std::string(c.problem).empty();
        EXPECT_EQ(Refusal(result), Refused(sound ? std::nullopt : std::optional(AddonCheck::Damaged), c.problem));
    }
}

// Time says more about this machine than about the file: a check that runs out of it is left unchecked.
TEST(AddonCheck, ACheckOutOfTimeIsUnchecked)
{
    AddonCheck::Budget budget;
    budget.time = std::chrono::seconds(0);
    for (const char* file : {"sound_folders.mcaddon", "sound_nested_large.mcaddon"}) {
        auto result = AddonCheck::Check(Fixtures / file, budget);
        ASSERT_FALSE(result) << file;
        EXPECT_EQ(result.GetError().kind, AddonCheck::Unchecked) << file;
        EXPECT_THAT(result.GetError().cause, HasSubstr("cannot be checked: the check took more than 0 seconds"))
            << file;
    }
}

// Memory follows what a check needs, not what a file says or holds: a nested pack whose headers claim 200 MB for a
// few hundred bytes, and nested packs of 16 MB each, which are checked from a temporary file.
TEST(AddonCheck, NeitherAClaimedSizeNorALargeNestedPackCostsMemory)
{
    auto peakBytes = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<long long>(usage.ru_maxrss) * 1024;
    };
    const std::pair<const char*, bool> cases[] = {
        {"nested_false_size.mcaddon", false},
        {"sound_nested_large.mcaddon", true},
    };
    for (auto [file, sound] : cases) {
        SCOPED_TRACE(file);
        long long before = peakBytes();
        auto result = AddonCheck::Check(Fixtures / file);
        EXPECT_EQ(result.Ok(), sound) << Refusal(result).second;
        EXPECT_LT(peakBytes() - before, 8ll << 20);
    }
}

} // namespace
