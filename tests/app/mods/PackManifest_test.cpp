#include "app/mods/PackManifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string Uuid = "0f6f1c2e-8c1f-4f55-9d3a-6b1e2d3c4b5a";

// A manifest the game takes without a remark, with `version` as every version in it.
std::string ManifestWithVersions(const std::string& version)
{
    return R"({"format_version": 2, "header": {"uuid": ")" + Uuid + R"(", "version": )" + version +
           R"(}, "modules": [{"type": "data", "uuid": "1f6f1c2e-8c1f-4f55-9d3a-6b1e2d3c4b5a", "version": )" + version +
           R"(}], "dependencies": [{"module_name": "@minecraft/server", "version": )" + version + "}]}";
}

TEST(PackManifest, VersionsAreThreeNumbersOrASemanticVersion)
{
    const std::pair<const char*, bool> cases[] = {
        {"[1, 0, 0]", true},
        {"[0, 0, 0]", true},
        {R"("1.0.0")", true},
        {R"("2.1.0-beta")", true},
        {R"("0.1.2-beta+1.20.0")", true},
        {R"("1.12.0-beta.1.21.0-stable")", true},
        {R"("1.0.0-0.3.7")", true},
        {R"("10.20.30+build.01")", true},
        {"[1, 0]", false},
        {"[1, 0, 0, 0]", false},
        {"[1, -1, 0]", false},
        {"[1.5, 0, 0]", false},
        {R"(["1", 0, 0])", false},
        {R"("1.0")", false},
        {R"("1.0.0.0")", false},
        {R"("01.0.0")", false},
        {R"("v1.0.0")", false},
        {R"("1.0.0-")", false},
        {R"("1.0.0-beta..1")", false},
        {R"("1.0.0-01")", false},
        {R"("1.0.0+")", false},
        {R"("1.0.0-beta_1")", false},
        {R"("beta")", false},
        {R"("")", false},
        {"1", false},
        {"null", false},
    };
    for (auto [version, valid] : cases) {
        SCOPED_TRACE(version);
        PackManifest pack = PackManifest::Read(ManifestWithVersions(version), "BP/manifest.json");
        EXPECT_EQ(pack.problem, "");
        if (valid) {
            EXPECT_THAT(pack.warnings, IsEmpty());
        } else {
            EXPECT_THAT(pack.warnings, ElementsAre("BP/manifest.json: header.version is not a version",
                                                   "BP/manifest.json: modules[0].version is not a version",
                                                   "BP/manifest.json: dependencies[0].version is not a version"));
        }
    }
}

TEST(PackManifest, OnlyAManifestWithoutJsonOrAHeaderUuidIsUnusable)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"{ format_version: 2,", "M is not a JSON object"},
        {"[]", "M is not a JSON object"},
        {R"({"format_version": 2})", "M has no header"},
        {R"({"header": []})", "M has no header"},
        {R"({"header": {"version": [1, 0, 0]}})", "M: header.uuid is not a UUID"},
        {R"({"header": {"uuid": "not-a-uuid"}})", "M: header.uuid is not a UUID"},
        {R"({"header": {"uuid": 7}})", "M: header.uuid is not a UUID"},
        {R"({"header": {"uuid": "0f6f1c2e-8c1f-4f55-9d3a-6b1e2d3c4b5"}})", "M: header.uuid is not a UUID"},
        {R"({"header": {"uuid": "0f6f1c2e+8c1f-4f55-9d3a-6b1e2d3c4b5a"}})", "M: header.uuid is not a UUID"},
        {R"({"header": {"uuid": "0f6f1c2e-8c1f-4f55-9d3a-6b1e2d3c4b5g"}})", "M: header.uuid is not a UUID"},
    };
    for (const Case& c : cases) {
        PackManifest pack = PackManifest::Read(c.text, "M");
        EXPECT_EQ(pack.problem, c.problem) << c.text;
        EXPECT_TRUE(pack.uuid.empty()) << c.text;
    }
}

TEST(PackManifest, WhatLooksOddIsAWarningAndThePackStaysUsable)
{
    const std::string header = R"("header": {"uuid": ")" + Uuid + R"(", "version": [1, 0, 0]})";
    const std::string modules = R"("modules": [{"version": [1, 0, 0]}])";
    struct Case {
        std::string text;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"{" + header + ", " + modules + "}", {"M has no format_version"}},
        {R"({"format_version": 2, )" + header + "}", {"M has no modules"}},
        {R"({"format_version": 2, "modules": [], )" + header + "}", {"M has no modules"}},
        {R"({"format_version": 2, "modules": {}, )" + header + "}", {"M has no modules"}},
        {R"({"format_version": 2, "modules": ["data"], )" + header + "}", {"M: modules[0].version is not a version"}},
        {R"({"format_version": 2, "dependencies": {}, )" + header + ", " + modules + "}",
         {"M: dependencies is not a list"}},
        {R"({"format_version": 2, "dependencies": [7, {"version": [1, 0, 0]}, {"uuid": "x", "version": [1, 0, 0]},
            {"module_name": 3, "version": [1, 0, 0]}], )" +
             header + ", " + modules + "}",
         {"M: dependencies[0] is not an object", "M: dependencies[1] names neither a uuid nor a module_name",
          "M: dependencies[2].uuid is not a UUID", "M: dependencies[3].module_name is not text",
          "M: dependencies[3] names neither a uuid nor a module_name"}},
    };
    for (const Case& c : cases) {
        PackManifest pack = PackManifest::Read(c.text, "M");
        EXPECT_EQ(pack.problem, "") << c.text;
        EXPECT_EQ(pack.uuid, Uuid) << c.text;
        EXPECT_EQ(pack.warnings, c.warnings) << c.text;
    }
}

TEST(PackManifest, ReadsTheUuidsInLowerCaseAndTheDependenciesAsGiven)
{
    const std::string text = "\xEF\xBB\xBF"
                             R"({
        // Written by hand.
        "format_version": 2,
        "header": {"uuid": "0F6F1C2E-8C1F-4F55-9D3A-6B1E2D3C4B5A", "version": "1.0.0", "description": "two
lines",},
        "modules": [{"version": [1, 0, 0]},],
        "dependencies": [
            {"uuid": "B26A4D4C-AFDF-4690-88F8-931846312678", "version": [0, 1, 0]},
            {"module_name": "@minecraft/server-ui", "version": "1.1.0"},
            {"uuid": "1f6f1c2e-8c1f-4f55-9d3a-6b1e2d3c4b5a", "module_name": "helpers", "version": [1, 0, 0]},
        ],
    })";
    PackManifest pack = PackManifest::Read(text, "M");
    EXPECT_EQ(pack.problem, "");
    EXPECT_THAT(pack.warnings, IsEmpty());
    EXPECT_EQ(pack.uuid, Uuid);
    ASSERT_EQ(pack.dependencies.size(), 3u);
    EXPECT_EQ(pack.dependencies[0].uuid, "b26a4d4c-afdf-4690-88f8-931846312678");
    EXPECT_EQ(pack.dependencies[0].moduleName, "");
    EXPECT_EQ(pack.dependencies[1].uuid, "");
    EXPECT_EQ(pack.dependencies[1].moduleName, "@minecraft/server-ui");
    EXPECT_EQ(pack.dependencies[2].uuid, "1f6f1c2e-8c1f-4f55-9d3a-6b1e2d3c4b5a");
    EXPECT_EQ(pack.dependencies[2].moduleName, "helpers");
}

} // namespace
