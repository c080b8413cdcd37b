#include "app/mods/AddonCheck.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <sys/resource.h>

namespace {

using ::testing::HasSubstr;

const std::filesystem::path Fixtures = std::filesystem::path(MODSHELF_SOURCE_DIR) / "tests/fixtures/addons";

TEST(AddonCheck, EveryShippedAddonIsSound)
{
    int checked = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MODSHELF_ASSETS_DIR) / "addons")) {
        SCOPED_TRACE(entry.path().string());
        AddonCheck::Result result = AddonCheck::Check(entry.path());
        EXPECT_EQ(result.outcome, AddonCheck::Outcome::Sound) << result.problem;
        ++checked;
    }
    EXPECT_EQ(checked, 10);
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

// Each fixture, made by tools/make_addons.py --fixtures, and a part of the first problem the check must name.
TEST(AddonCheck, FindsTheFirstProblemOfEachDamagedFixture)
{
    struct Case {
        const char* file;
        const char* problem; // empty: sound
    };
    const Case cases[] = {
        {"sound_folders.mcaddon", ""},
        {"sound_nested.mcaddon", ""},
        {"not_a_zip.mcaddon", "not a zip archive"},
        {"truncated.mcaddon", "not a zip archive"},
        {"no_pack.mcaddon", "holds no pack"},
        {"pack_without_manifest.mcaddon", "Fixture_BP/ has no manifest.json"},
        {"manifest_not_json.mcaddon", "Fixture_BP/manifest.json is not a JSON object"},
        {"no_format_version.mcaddon", "Fixture_BP/manifest.json has no format_version"},
        {"bad_uuid.mcaddon", "Fixture_BP/manifest.json: header.uuid is not a UUID"},
        {"negative_version.mcaddon", "Fixture_RP/manifest.json: header.version is not three non-negative integers"},
        {"no_modules.mcaddon", "Fixture_RP/manifest.json has no modules"},
        {"missing_dependency.mcaddon", "Fixture_BP/manifest.json depends on the pack"},
        {"parent_entry.mcaddon", "\"../escape.txt\" would leave the archive's folder"},
        {"absolute_entry.mcaddon", "\"/tmp/escape.txt\" would leave the archive's folder"},
        {"nested_bad_version.mcaddon", "Fixture_RP.mcpack > manifest.json: header.version"},
        {"nested_not_a_zip.mcaddon", "Fixture_BP.mcpack is not a zip archive"},
        {"nested_false_size.mcaddon", "Fixture_BP.mcpack ends before its recorded size"},
        {"sound_nested_large.mcaddon", ""},
        {"nested_large_bad_version.mcaddon", "Fixture_RP.mcpack > manifest.json: header.version"},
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
            AddonCheck::Result result = AddonCheck::Check(file);
            if (std::string(c.problem).empty()) {
                EXPECT_EQ(result.outcome, AddonCheck::Outcome::Sound) << result.problem;
            } else {
                EXPECT_EQ(result.outcome, AddonCheck::Outcome::Damaged);
                EXPECT_THAT(result.problem, HasSubstr(c.problem));
            }
        }
    }
    // Every archive but the two that are none was grown.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(large.Path()), {}), std::size(cases) - 2);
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
    const std::pair<const char*, AddonCheck::Outcome> cases[] = {
        {"nested_false_size.mcaddon", AddonCheck::Outcome::Damaged},
        {"sound_nested_large.mcaddon", AddonCheck::Outcome::Sound},
    };
    for (auto [file, outcome] : cases) {
        SCOPED_TRACE(file);
        long long before = peakBytes();
        AddonCheck::Result result = AddonCheck::Check(Fixtures / file);
        EXPECT_EQ(result.outcome, outcome) << result.problem;
        EXPECT_LT(peakBytes() - before, 8ll << 20);
    }
}

} // namespace
