#include "app/mods/LangFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LangFile, FindsTheKeysTextsAsTheGameReadsThem)
{
    struct Case {
        const char* what;
        std::string text;
        LangFile::Values values;
    };
    const Case cases[] = {
        {"lines",
         "pack.name=Dragons\npack.description=Tame them.\n",
         {{"pack.name", "Dragons"}, {"pack.description", "Tame them."}}},
        {"a byte order mark", "\xEF\xBB\xBFpack.name=Dragons", {{"pack.name", "Dragons"}}},
        {"CRLF",
         "pack.name=Dragons\r\npack.description=Tame them.\r\n",
         {{"pack.name", "Dragons"}, {"pack.description", "Tame them."}}},
        {"a comment line", "## pack.name=Old\npack.name=Dragons", {{"pack.name", "Dragons"}}},
        {"a comment after a tab", "pack.name=Dragons\t## shown in the list\r\n", {{"pack.name", "Dragons"}}},
        {"blanks before the comment", "pack.name=Dragons  \t# shown", {{"pack.name", "Dragons"}}},
        {"a # without a tab", "pack.name=Dragons #2", {{"pack.name", "Dragons #2"}}},
        {"= in the text", "pack.name=a=b", {{"pack.name", "a=b"}}},
        {"an empty text", "pack.name=", {{"pack.name", ""}}},
        {"the last of a key given twice", "pack.name=Old\npack.name=Dragons", {{"pack.name", "Dragons"}}},
        {"other keys and lines without =",
         "entity.dragon.name=Dragon\njust words\npack.name=Dragons",
         {{"pack.name", "Dragons"}}},
        {"a key with no line", "entity.dragon.name=Dragon\n", {}},
        {"a key only in a comment", "## pack.name=Dragons\n", {}},
        {"other keys' bytes that are not UTF-8",
         "entity.dragon.name=\xff\npack.name=Drachen \xE2\x80\x93 Paket",
         {{"pack.name", "Drachen \xE2\x80\x93 Paket"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto found = LangFile::Find(c.text, {"pack.name", "pack.description"});
        ASSERT_TRUE(found) << found.GetError().Message();
        EXPECT_EQ(found.Value(), c.values);
    }
}

TEST(LangFile, AKeysTextThatIsNotUtf8IsRefusedWithItsLine)
{
    auto found =
        LangFile::Find("pack.name=Dragons\r\npack.description=Tame \xC3(\r\n", {"pack.name", "pack.description"});
    ASSERT_FALSE(found);
    EXPECT_EQ(found.GetError().Message(), "line 2: the text of pack.description is not UTF-8");
}

TEST(LangFile, OneWordWithADotLooksLikeAKey)
{
    const std::pair<const char*, bool> cases[] = {
        {"pack.name", true}, {"pack.description", true}, {"modshelf:dragons.title", true},
        {"Dragons", false},  {"Dragons 1.2", false},     {"pack.name ", false},
        {"", false},
    };
    for (auto [text, key] : cases)
        EXPECT_EQ(LangFile::LooksLikeKey(text), key) << text;
}

} // namespace
