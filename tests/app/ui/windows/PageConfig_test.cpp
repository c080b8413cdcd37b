/*
 * Checks the configuration handed to a page when it is shown: the builder collects data values and
 * callbacks under string keys and Build gives access to the result. The other tests turn page
 * types into text and back.
 */
#include "app/ui/windows/PageConfigBuilder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>

namespace {

TEST(PageConfig, RepeatedKeyKeepsTheLaterValueAndWarnsOnce)
{
    LogCapture log;
    int called = 0;
    // Build returns a reference, so cfg is a copy, which stays valid once the temporary builder is
    // gone.
    PageConfig cfg = PageConfigBuilder(PageType::Install)
                         .AddData("id", 1)
                         .AddData("id", 2)
                         .AddCallback("onOk", [&] { called = 1; })
                         .AddCallback("onOk", [&] { called = 2; })
                         .Build();
    // The cast has to name the exact stored type, or std::any_cast throws; an int argument is held
    // as std::int32_t.
    EXPECT_EQ(std::any_cast<std::int32_t>(cfg.PageData().at("id")), 2);
    cfg.CallbackData().at("onOk")();
    EXPECT_EQ(called, 2);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"[warning] Key id already present in window data! Rewriting.",
                                        "[warning] Key onOk already present in window callbacks! Rewriting."}));
}

TEST(PageConfig, BuildReturnsTheSameConfigWhichLaterKeysStillReach)
{
    PageConfigBuilder builder(PageType::Message);
    PageConfig& first = builder.Build();
    builder.AddData("locKey", "file_saved");
    EXPECT_EQ(&builder.Build(), &first);
    // The literal was stored as a std::string, not as a character pointer, so readers can cast to
    // that type.
    EXPECT_EQ(std::any_cast<std::string>(first.PageData().at("locKey")), "file_saved");
    EXPECT_EQ(first.GetPageType(), PageType::Message);
    EXPECT_TRUE(first.CallbackData().empty());
}

// A value without a name prints as its number, negative ones included.
TEST(PageType, PrintsNamesAndOutsideValuesAsNumbers)
{
    EXPECT_EQ(ToString(PageType::None), "None");
    EXPECT_EQ(ToString(PageType::InstallResult), "InstallResult");
    EXPECT_EQ(ToString(PageType::MainMenu), "MainMenu");
    EXPECT_EQ(ToString(static_cast<PageType>(14)), "14");
    EXPECT_EQ(ToString(static_cast<PageType>(-3)), "-3");
}

// Names are case sensitive, and a number has to fill the whole text, so "3x" is refused. The
// number itself need not belong to a known type: "99" is accepted.
TEST(PageType, ParsesNamesAndNumbers)
{
    EXPECT_EQ(ParsePageType("Saving"), PageType::Saving);
    EXPECT_EQ(ParsePageType("10"), PageType::Saving);
    EXPECT_EQ(ParsePageType("99"), static_cast<PageType>(99));
    EXPECT_EQ(ParsePageType("saving"), std::nullopt);
    EXPECT_EQ(ParsePageType(""), std::nullopt);
    EXPECT_EQ(ParsePageType("3x"), std::nullopt);
}

} // namespace
