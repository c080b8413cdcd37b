/*
 * Checks a JSON scanner that reports what it reads as events and returns either nothing on success
 * or the offset where it stopped. A listener writes the events into one line of text, which the
 * tables compare with the expected line. Further tests check the offsets told after containers,
 * the stopping points for bad input, and agreement with the nlohmann reader on edge cases.
 */
#include "platform/util/JsonScanner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The events as one line: s"..." k"..." u7 n(-1) { } [ ] null true.
class Transcript : public platform::JsonEvents {
public:
    std::string text;

    void Null() override { Add("null"); }
    void Boolean(bool value) override { Add(value ? "true" : "false"); }
    void Unsigned(std::uint64_t value) override { Add("u" + std::to_string(value)); }
    void OtherNumber(std::string_view number) override { Add("n(" + std::string(number) + ")"); }
    void String(std::string_view value) override { Add("s\"" + std::string(value) + "\""); }
    void Key(std::string_view name) override { Add("k\"" + std::string(name) + "\""); }
    void StartObject() override { Add("{"); }
    void EndObject() override { Add("}"); }
    void StartArray() override { Add("["); }
    void EndArray() override { Add("]"); }

private:
    // Puts one space between events and none in front, so an expected line can be written without
    // trimming.
    void Add(const std::string& event) { text += (text.empty() ? "" : " ") + event; }
};

TEST(JsonScanner, TellsEachValueInOrderWithStringsDecoded)
{
    struct Case {
        std::string json;
        const char* events;
    };
    // The largest 64-bit unsigned value arrives as a number, while the next one up is passed on as
    // its own text, so no digit is lost. Negative numbers, fractions and exponents take that path
    // too. A byte order mark at the start is skipped without an event.
    const Case cases[] = {
        {R"({"a": [1, -2, 3.5, 1e3, true, false, null], "b": {}})",
         R"({ k"a" [ u1 n(-2) n(3.5) n(1e3) true false null ] k"b" { } })"},
        {R"(["plain", "tab\tquote\" slash\/ back\\", "\u00e9\u20ac\ud83d\ude00", "Grüße"])",
         "[ s\"plain\" s\"tab\tquote\" slash/ back\\\" s\"é€😀\" s\"Grüße\" ]"},
        {R"({"k\u0041y": ""})", R"({ k"kAy" s"" })"},
        {"18446744073709551615", "u18446744073709551615"},
        {"18446744073709551616", "n(18446744073709551616)"},
        {" \t\r\n[] \n", "[ ]"},
        {"\xEF\xBB\xBF{}", "{ }"},
        {"[[[[]]]]", "[ [ [ [ ] ] ] ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Transcript told;
        EXPECT_EQ(platform::ScanJson(c.json, told), std::nullopt);
        EXPECT_EQ(told.text, c.events);
    }
}

TEST(JsonScanner, TellsTheOffsetAfterEachContainerEnds)
{
    struct Passes final : Transcript {
        std::vector<size_t> offsets;
        void Passed(size_t offset) override { offsets.push_back(offset); }
    };
    struct Case {
        std::string json;
        std::vector<size_t> offsets;
    };
    // Inner containers end first. In the first row the array closes at offset 8 and is told as 9,
    // the empty object as 18 and the outer one as 19. Text without a container tells nothing.
    const Case cases[] = {
        {R"({"a": [1], "b": {}})", {9, 18, 19}},
        {"[[], [ ] ]", {3, 8, 10}},
        {R"("no container")", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Passes told;
        EXPECT_EQ(platform::ScanJson(c.json, told), std::nullopt);
        EXPECT_EQ(told.offsets, c.offsets);
    }
}

TEST(JsonScanner, StopsWhereTheTextStopsBeingJson)
{
    struct Case {
        std::string json;
        size_t stop;
    };
    // Text that breaks off after a comma stops at its own length, here 8. A wrong literal stops at
    // its first letter, so "tru" gives 0. In "01" the zero is already a whole number, and the
    // digit after it at offset 1 is what does not belong.
    const Case cases[] = {
        {"", 0},
        {"{\"a\": 1,", 8},
        {"{\"a\" 1}", 5},
        {"[1 2]", 3},
        {"[1,]", 3},
        {"01", 1},
        {"[-]", 2},
        {"1.", 2},
        {"tru", 0},
        {"{} x", 3},
        {"{'a': 1}", 1},
        {"\"a\x01\"", 2},
        {"\"\\x\"", 2},
        // A NUL byte ends nothing: what follows it is read too.
        {std::string("{}\0{}", 5), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Transcript told;
        // The inputs are rejected at a definite offset, so an empty result, which means success,
        // fails the comparison as well.
        EXPECT_EQ(platform::ScanJson(c.json, told), std::optional(c.stop));
    }
}

TEST(JsonScanner, AcceptsWhatAStrictJsonReaderAccepts)
{
    // UTF-8 and escapes at their edges, where a scanner of its own most easily parts from the standard.
    const std::string texts[] = {
        "\"\xC2\x80\"",
        "\"\xC1\xBF\"",
        "\"\xE0\xA0\x80\"",
        "\"\xE0\x9F\xBF\"",
        "\"\xED\x9F\xBF\"",
        "\"\xED\xA0\x80\"",
        "\"\xEF\xBF\xBF\"",
        "\"\xF0\x90\x80\x80\"",
        "\"\xF0\x8F\xBF\xBF\"",
        "\"\xF4\x8F\xBF\xBF\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xF5\x80\x80\x80\"",
        "\"\xC3\"",
        "\"\xE2\x82\"",
        "\"\x80\"",
        "\"\xFF\"",
        R"("\ud83d\ude00")",
        R"("\ud83d")",
        R"("\ude00")",
        R"("\ud83d\u0041")",
        R"("\u00")",
        R"("\u0000")",
        "\"\x7F\"",
        "\"a\nb\"",
        "-0",
        "-01",
        "1E+2",
        "1e",
        "0.0e-0",
        "+1",
        ".5",
        "[1,2,]",
        "{\"a\":1,}",
        "{\"a\"}",
        "[] []",
        "nul",
        "\xEF\xBB\xBF",
        "\xEF\xBB{}",
        "[\"\\/\"]",
        "{\"a\":{\"b\":[{}]}}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Transcript told;
        // The table holds no expected answers: the other reader decides, and the two must agree on
        // each text. The scanner returns an offset on failure, so having no value counts as
        // accepting. For example, C2 80 is the lowest valid two-byte sequence, while C1 BF just
        // below it is overlong.
        EXPECT_EQ(!platform::ScanJson(text, told).has_value(), nlohmann::json::accept(text));
    }
}

} // namespace
