#include "app/mods/LenientJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(LenientJson, WhatTheGameToleratesBecomesStrictJson)
{
    struct Case {
        const char* what;
        const char* lenient;
        const char* strict;
    };
    const Case cases[] = {
        {"strict text", "{\"a\": [1, 2], \"b\": \"c\"}", "{\"a\": [1, 2], \"b\": \"c\"}"},
        {"a byte order mark", "\xEF\xBB\xBF{\"a\": 1}", "{\"a\": 1}"},
        {"a byte order mark inside", "{\"a\": \"\xEF\xBB\xBF\"}", "{\"a\": \"\xEF\xBB\xBF\"}"},
        {"a line comment", "{\"a\": 1 // one\n}", "{\"a\": 1 \n}"},
        {"a line comment at the end", "{\"a\": 1}// end", "{\"a\": 1}"},
        {"a block comment", "{/* first */\"a\": 1}", "{ \"a\": 1}"},
        {"comment marks inside a string", "{\"url\": \"http://x/*y*/\"}", "{\"url\": \"http://x/*y*/\"}"},
        {"a trailing comma in an object", "{\"a\": 1,}", "{\"a\": 1}"},
        {"a trailing comma in an array", "[1, 2, ]", "[1, 2 ]"},
        {"trailing commas nested", "{\"a\": [1,],\n}", "{\"a\": [1]\n}"},
        {"a comment after a trailing comma", "[1, // more later\n]", "[1 \n]"},
        {"a comma and bracket inside a string", "[\",]\"]", "[\",]\"]"},
        {"a raw newline in a string", "{\"d\": \"two\nlines\"}", "{\"d\": \"two\\nlines\"}"},
        {"a raw tab and carriage return in a string", "[\"a\tb\rc\"]", "[\"a\\tb\\rc\"]"},
        {"another control character in a string", "[\"a\x01z\"]", "[\"a\\u0001z\"]"},
        {"an escaped quote in a string", "[\"say \\\"hi\\\", // not a comment\"]",
         "[\"say \\\"hi\\\", // not a comment\"]"},
        {"an escaped backslash ending a string", "[\"a\\\\\", 1,]", "[\"a\\\\\", 1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string strict = LenientJson::ToStrict(c.lenient);
        EXPECT_EQ(strict, c.strict);
        EXPECT_TRUE(nlohmann::json::accept(strict)) << strict;
    }
}

TEST(LenientJson, TextThatIsNotJsonStaysNotJson)
{
    const char* cases[] = {
        "{ format_version: 2,",
        "{\"a\": 1} /* never closed",
        "{\"a\": \"never closed",
        "[1,,]",
        // A comment parts two numbers, which must not run together into one.
        "[1/**/2]",
        "{\"a\" 1}",
        "",
    };
    for (const char* text : cases)
        EXPECT_FALSE(nlohmann::json::accept(LenientJson::ToStrict(text))) << text;
}

} // namespace
