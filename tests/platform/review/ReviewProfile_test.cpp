/*
 * Checks how a ReviewProfile is filled from JSON and how error codes turn into names and back.
 * Parse gets the section's contents, a label for the source and the profile to change, and returns
 * a Status that holds either success or the place of the fault.
 */
#include "platform/review/ReviewProfile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform::review {
namespace {

TEST(ReviewErrorCode, EveryCodeIsReadBackFromItsName)
{
    // Relies on the codes running without gaps from zero to InternalError; a code placed after
    // that one would go untested.
    for (int value = 0; value <= static_cast<int>(ReviewErrorCode::InternalError); ++value) {
        auto code = static_cast<ReviewErrorCode>(value);
        EXPECT_EQ(ParseReviewErrorCode(ToString(code)), code) << value;
    }
    // Names must match in case, and a code's number is not taken for its name.
    EXPECT_EQ(ParseReviewErrorCode("networkerror"), std::nullopt);
    EXPECT_EQ(ParseReviewErrorCode("2"), std::nullopt);
}

TEST(ReviewProfile, SectionSetsWhatItNamesAndKeepsTheRest)
{
    ReviewProfile profile;
    Status parsed = ReviewProfile::Parse(
        nlohmann::json::parse(R"({"launch": "ErrorLaunchingFlow", "promptSeconds": -1})"), "d.json", profile);
    ASSERT_TRUE(parsed) << parsed.GetError().Message();
    // "request" is absent from the section, so it keeps the value a new profile has.
    EXPECT_EQ(profile.request, ReviewErrorCode::NoError);
    EXPECT_EQ(profile.launch, ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(profile.promptSeconds, -1);
}

TEST(ReviewProfile, BadSectionNamesWhereAndWhatWasExpected)
{
    struct Case {
        const char* json;
        const char* location;
    };
    // In order: a section that is no object, an unknown code name, a number for a name, text for a
    // number, and an unknown key.
    const Case cases[] = {
        {R"([])", "/review"},
        {R"({"request": "Broken"})", "/review/request"},
        {R"({"launch": 3})", "/review/launch"},
        {R"({"promptSeconds": "soon"})", "/review/promptSeconds"},
        {R"({"rating": 5})", "/review/rating"},
    };
    for (const Case& c : cases) {
        ReviewProfile profile;
        Status parsed = ReviewProfile::Parse(nlohmann::json::parse(c.json), "d.json", profile);
        ASSERT_FALSE(parsed) << c.json;
        // The location is the label, a colon and a path. The path starts at "/review" although the
        // JSON passed in has no such key, so Parse puts it there itself.
        EXPECT_EQ(parsed.GetError().where, "d.json: " + std::string(c.location)) << c.json;
    }
}

} // namespace
} // namespace platform::review
