/*
 * Checks the markup parser by flattening its runs into one short string per input, which the
 * tables compare with the expected text. The tables cover nested tags, malformed tags that must
 * survive as plain text, link numbering, size limits and broken UTF-8. The last test gives up
 * exact results for extreme input and checks rules that the runs must keep, such as valid UTF-8,
 * sizes in range and link numbers that have an entry in the list of ids.
 */
#include "platform/ui/text/RichText.h"

#include "platform/ui/text/Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;

// Ten characters hold exactly '#', eight hex digits and the terminating NUL. Alpha is written even
// when opaque, so #ff0000 comes out as #ff0000ff.
std::string Hex(const Color& c)
{
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", c.R8(), c.G8(), c.B8(), c.A8());
    return text;
}

// "text{attributes}" per run, joined by '|', so a whole parse fits in one table cell.
std::string Describe(const RichText& parsed)
{
    std::string out;
    for (const TextRun& run : parsed.runs) {
        if (!out.empty())
            out += '|';
        std::vector<std::string> attributes;
        if (run.style.bold)
            attributes.push_back("b");
        if (run.style.color)
            attributes.push_back(Hex(*run.style.color));
        // A pixel size above 0 is absolute and hides the scale. Otherwise a scale other than 1 is
        // shown as a percentage, with 0.5 added because the cast truncates: a scale a hair below
        // 1.5 still prints as 150%.
        if (run.style.size.pixels > 0)
            attributes.push_back(std::to_string(run.style.size.pixels) + "px");
        else if (run.style.size.scale != 1)
            attributes.push_back(std::to_string(static_cast<int>(run.style.size.scale * 100 + 0.5f)) + "%");
        if (run.style.link >= 0)
            attributes.push_back("link" + std::to_string(run.style.link));
        out += run.text + "{";
        for (size_t i = 0; i < attributes.size(); ++i)
            out += (i ? "," : "") + attributes[i];
        out += "}";
    }
    return out;
}

struct ParseCase {
    const char* markup;
    const char* runs;
};

TEST(RichText, TagsNestAsStacks)
{
    // A percentage applies to the size around it: 50% inside 40 pixels gives 20px, and 200% inside
    // 150% gives 300%. Sizes are held between 1 and 512 pixels, so 99999 becomes 512 and 0 becomes
    // 1. Neighbouring text of equal style ends up in one run, as "xy" shows.
    const ParseCase cases[] = {
        {"plain", "plain{}"},
        {"a<b>b</b>c", "a{}|b{b}|c{}"},
        {"<B>x</B>", "x{b}"},
        {"<b><b>x</b>y</b>z", "xy{b}|z{}"},
        {"<b>x<color=#ff0000>y</color>z</b>", "x{b}|y{b,#ff0000ff}|z{b}"},
        {"<color=#ff0000>r<color=#00ff00>g</color>r</color>", "r{#ff0000ff}|g{#00ff00ff}|r{#ff0000ff}"},
        {"<color=\"#00ff0080\">g</color>", "g{#00ff0080}"},
        {"<color='#0000ff'>q</color>", "q{#0000ffff}"},
        // Closing one kind does not close another: stacks are per tag.
        {"<b><color=#ff0000>x</b>y</color>z", "x{b,#ff0000ff}|y{#ff0000ff}|z{}"},
        {"<size=40>a<size=50%>b</size>c</size>d", "a{40px}|b{20px}|c{40px}|d{}"},
        {"<size=150%>a<size=200%>b</size></size>", "a{150%}|b{300%}"},
        {"<size=\"24\">q</size>", "q{24px}"},
        {"<size=99999>h</size>", "h{512px}"},
        {"<size=0>z", "z{1px}"},
        {"<b>never closed", "never closed{b}"},
        {"<link=\"home\">go</link> <link=x>y</link>", "go{link0}| {}|y{link1}"},
        {"<link=a>1<link=b>2</link>3</link>", "1{link0}|2{link1}|3{link0}"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Describe(ParseRichText(c.markup)), c.runs) << c.markup;
}

TEST(RichText, MalformedOrUnknownTagsStayAsText)
{
    // A rejected opening tag pushes nothing, so its closing tag has nothing to close and stays as
    // text too. A '<' inside an unfinished tag starts a new attempt, which is why "<color=<b>x"
    // keeps "<color=" but still makes x bold.
    const ParseCase cases[] = {
        {"a<i>b</i>", "a<i>b</i>{}"},
        {"</b>x", "</b>x{}"},
        {"<b=1>x", "<b=1>x{}"},
        {"<color=red>x</color>", "<color=red>x</color>{}"},
        {"<color=#12345>x", "<color=#12345>x{}"},
        {"<color=\"#ff0000>x", "<color=\"#ff0000>x{}"},
        {"<size=abc>x</size>", "<size=abc>x</size>{}"},
        {"<size=-5>x", "<size=-5>x{}"},
        {"<size=1.2.3>x", "<size=1.2.3>x{}"},
        {"<link>x</link>", "<link>x</link>{}"},
        {"<link=\"\">x", "<link=\"\">x{}"},
        {"<link=a b>x", "<link=a b>x{}"},
        {"<b", "<b{}"},
        {"a < b > c", "a < b > c{}"},
        {"<<b>x</b>", "<{}|x{b}"},
        {"<color=<b>x", "<color={}|x{b}"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(Describe(ParseRichText(c.markup)), c.runs) << c.markup;
}

TEST(RichText, LinkIdsAreListedInOpeningOrderOnePerTag)
{
    // Two links with the same id get separate numbers, while the empty id is refused and takes no
    // number.
    RichText parsed = ParseRichText("<link=a>1<link=\"b c\">2</link>3</link> <link='a'>4</link><link=\"\">5");
    EXPECT_THAT(parsed.linkIds, ElementsAre("a", "b c", "a"));
    EXPECT_EQ(Describe(parsed), "1{link0}|2{link1}|3{link0}| {}|4{link2}|<link=\"\">5{}");
}

TEST(RichText, RelativeSizesResolveAgainstTheBaseWithinRange)
{
    // Results are clamped after scaling: 200% of 400 is 800 and becomes 512, and 1% of 10 is 0.1
    // and becomes 1. The last row checks that enormous percentages multiplied together still land
    // on 512.
    struct Case {
        const char* markup;
        int base;
        int pixels;
    } cases[] = {
        {"<size=150%>x", 20, 30},
        {"<size=50%>x", 32, 16},
        {"<size=40>x", 10, 40},
        {"<size=200%>x", 400, 512},
        {"<size=1%>x", 10, 1},
        {"x", 0, 1},
        {"<size=999999999999999999999999%><size=999999999999%>x", 32, 512},
    };
    for (const Case& c : cases) {
        RichText parsed = ParseRichText(c.markup);
        ASSERT_EQ(parsed.runs.size(), 1u) << c.markup;
        EXPECT_EQ(parsed.runs[0].style.size.Resolve(c.base), c.pixels) << c.markup;
    }
}

TEST(RichText, ReplacesMalformedUtf8AndNulWithReplacementCharacter)
{
    // The literal is split after \xff because a following b would be read as part of the hex
    // escape. Subtracting 1 from sizeof drops the final NUL but keeps the embedded one. The
    // cut-off sequence gives two replacement characters and the surrogate three, hence five in a
    // row after c.
    const char bytes[] = "a\xff"
                         "b\0c\xe2\x82"
                         "<b>\xed\xa0\x80</b>\xc3\xa9";
    const std::string markup(bytes, sizeof bytes - 1);
    RichText parsed = ParseRichText(markup);
    const std::string r(Utf8::ReplacementCharacter);
    EXPECT_EQ(parsed.PlainText(), "a" + r + "b" + r + "c" + r + r + r + r + r + "\xc3\xa9");
}

TEST(RichText, HostileInputStillGivesConsistentRuns)
{
    // Tripling 20000 times leaves the range of a float after about 81 steps, so the size must be
    // kept within bounds on the way.
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "<size=300%><link=x><b>";
    std::string bytes;
    // 7919 is odd, so 256 consecutive steps visit each byte value once, in scattered order.
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>(i * 7919 % 256);
    const std::string inputs[] = {std::string(100000, '<'), deep + "x", std::string(300, '<') + "b>" + "x", bytes,
                                  "<link=" + std::string(10000, 'a') + ">x</link>"};
    for (const std::string& input : inputs) {
        RichText parsed = ParseRichText(input);
        for (const TextRun& run : parsed.runs) {
            EXPECT_FALSE(run.text.empty());
            EXPECT_EQ(run.text.find('\0'), std::string::npos);
            // The assertion runs before the position advances; a length of 0 would otherwise keep
            // this loop going for ever.
            for (size_t pos = 0; pos < run.text.size(); pos += Utf8::SequenceLength(run.text, pos))
                ASSERT_NE(Utf8::SequenceLength(run.text, pos), 0u);
            int pixels = run.style.size.Resolve(32);
            EXPECT_GE(pixels, FontSize::MinPixels);
            EXPECT_LE(pixels, FontSize::MaxPixels);
            EXPECT_LT(run.style.link, static_cast<int>(parsed.linkIds.size()));
        }
    }
}

} // namespace
} // namespace platform
