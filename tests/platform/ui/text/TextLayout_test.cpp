/*
 * Checks how parsed text is broken into lines, placed in a box and searched for links. Expected
 * positions are computed from the same font library that the layout uses, so the tests hold no
 * pixel widths of their own. The fixture lays out markup and measures plain text, and the helpers
 * below turn a layout into line texts or pick out one piece. The groups go from wrapping through
 * alignment and size to links, where points are taken from laid-out pieces and passed to LinkAt.
 */
#include "platform/ui/text/TextLayout.h"

#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;

// Width measures at this size and Format lays out at it, so the two must stay equal for the
// computed boxes to fit.
constexpr int Base = 32;

// The result is sized by the lines and not by the pieces, so a line without any piece still shows
// as an empty string. A piece that names a line outside the layout makes at() throw.
std::vector<std::string> LineTexts(const TextLayout& layout)
{
    std::vector<std::string> lines(layout.lines.size());
    for (const TextPiece& piece : layout.pieces)
        lines.at(static_cast<size_t>(piece.line)) += piece.text;
    return lines;
}

// Blue is set so that text in the base colour can be told from the red given by a tag.
TextFormat Format(HorizontalAlignment h = HorizontalAlignment::Left, VerticalAlignment v = VerticalAlignment::Top)
{
    TextFormat format;
    format.fontSize = Base;
    format.color = Color::FromHex("#0000ff").value();
    format.horizontal = h;
    format.vertical = v;
    return format;
}

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayout Lay(const std::string& markup, Vec2 box, const TextFormat& format = Format())
    {
        return LayoutText(ParseRichText(markup), format, box, fonts);
    }
    // Measures the regular weight at the base size, so it does not give the width of bold or
    // resized text.
    float Width(const std::string& text) { return static_cast<float>(fonts.TextWidth(text, Base, false)); }

    FontLibrary fonts; // the real DejaVu Sans
};

using TextLayoutWrap = TextLayoutTest;

TEST_F(TextLayoutWrap, BreaksAtSpacesAndInsideWordsTooLongForALine)
{
    // Spaces at a break vanish, but those at the start of the text stay. A carriage return leaves
    // no trace, a final newline opens an empty line, and empty text has no lines at all. Ten x in
    // room for four become 4, 4 and 2, and a word that is too long starts on a line of its own.
    struct Case {
        std::string markup;
        std::string widestLine; // the box is one pixel wider than this
        std::vector<std::string> lines;
    } cases[] = {
        {"word word word word", "word word", {"word word", "word word"}},
        {"word   word", "word", {"word", "word"}},
        {"  word", "  word", {"  word"}},
        {"a\nb", "a b c", {"a", "b"}},
        {"a\r\n\nb", "a b c", {"a", "", "b"}},
        {"a\n", "a b c", {"a", ""}},
        {"", "a", {}},
        {"xxxxxxxxxx", "xxxx", {"xxxx", "xxxx", "xx"}},
        {"ab xxxxxxxxxx ab", "xxxx", {"ab", "xxxx", "xxxx", "xx", "ab"}},
        {"\xd0\xb6\xd0\xb6\xd0\xb6\xd0\xb6\xd0\xb6\xd0\xb6",
         "\xd0\xb6\xd0\xb6\xd0\xb6",
         {"\xd0\xb6\xd0\xb6\xd0\xb6", "\xd0\xb6\xd0\xb6\xd0\xb6"}},
        // A word split between runs is still one word.
        {"wo<b>rd</b> word", "wordx", {"word", "word"}},
    };
    for (const Case& c : cases) {
        // The spare pixel keeps the widest line from depending on an exact fit. The height of 0
        // passed below does not limit the number of lines.
        float box = Width(c.widestLine) + 1;
        TextLayout layout = Lay(c.markup, {box, 0});
        EXPECT_EQ(LineTexts(layout), c.lines) << c.markup;
        for (const Rect& line : layout.lines)
            EXPECT_LE(line.x + line.width, box) << c.markup;
        for (const TextPiece& piece : layout.pieces)
            EXPECT_LE(piece.x + piece.width, box) << c.markup << " piece " << piece.text;
    }
}

TEST_F(TextLayoutWrap, NeverCutsInsideACodePoint)
{
    // Two-, three- and four-byte sequences side by side, in boxes from one pixel to the whole word.
    const std::string word = "\xe2\x82\xac\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e\xd0\xb6\xc3\xa9\xe2\x82\xac";
    // At one pixel no character fits, yet the layout must still move on, so the sweep begins where
    // a line is forced to take more than it has room for.
    for (float box = 1; box <= Width(word) + 1; box += 3) {
        TextLayout layout = Lay(word, {box, 0});
        std::string joined;
        for (const std::string& line : LineTexts(layout)) {
            for (size_t pos = 0; pos < line.size(); pos += Utf8::SequenceLength(line, pos))
                ASSERT_NE(Utf8::SequenceLength(line, pos), 0u) << "box " << box;
            joined += line;
        }
        // The joined lines must equal the word, which shows that no character is lost or repeated
        // at a break.
        EXPECT_EQ(joined, word) << "box " << box;
        std::vector<std::string> lines = LineTexts(layout);
        for (size_t l = 0; l < lines.size(); ++l) {
            // A line with a single code point may overflow, since it cannot be cut further; longer
            // lines must fit.
            if (Utf8::CountCodePoints(lines[l]) > 1) {
                EXPECT_LE(layout.lines[l].width, box) << "box " << box << " line " << l;
            }
        }
    }
}

using TextLayoutAlign = TextLayoutTest;

TEST_F(TextLayoutAlign, PlacesLinesInTheBoxByAlignment)
{
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        float xShare;
        float yShare;
    } cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, 0, 0},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, 0.5f, 0.5f},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, 1, 1},
        {HorizontalAlignment::Center, VerticalAlignment::Top, 0.5f, 0},
    };
    const Vec2 box{300, 200};
    for (const Case& c : cases) {
        TextLayout layout = Lay("wide wide wide\nHi", box, Format(c.h, c.v));
        ASSERT_EQ(layout.lines.size(), 2u);
        // The share is the part of the free height that goes above the text. With 200 pixels for
        // text 80 high, the middle gives 120 * 0.5 = 60. Rounding down keeps positions on whole
        // pixels.
        float top = std::floor((box.y - layout.preferredSize.y) * c.yShare);
        EXPECT_EQ(layout.lines[0].y, top);
        // Each line is aligned by its own width, so the short "Hi" moves further right than the
        // line above it.
        for (const Rect& line : layout.lines)
            EXPECT_EQ(line.x, std::floor((box.x - line.width) * c.xShare));
        // This holds because a line of unstyled text is one piece, which starts where its line
        // starts.
        for (const TextPiece& piece : layout.pieces)
            EXPECT_EQ(piece.x, layout.lines[static_cast<size_t>(piece.line)].x) << piece.text;
        // A box with both sides given is the size of the layout, even though the text fills less
        // of it.
        EXPECT_EQ(layout.size, box);
    }
}

TEST_F(TextLayoutAlign, TextWiderThanItsBoxKeepsItsStartInView)
{
    // Right and bottom alignment would give a negative offset here: a letter 30 wide in a box of 1
    // would start at -29. The offset stops at 0 instead.
    TextLayout layout = Lay("W", {1, 1}, Format(HorizontalAlignment::Right, VerticalAlignment::Bottom));
    ASSERT_EQ(layout.pieces.size(), 1u);
    EXPECT_EQ(layout.pieces[0].x, 0);
    EXPECT_EQ(layout.pieces[0].y, 0);
}

using TextLayoutSize = TextLayoutTest;

TEST_F(TextLayoutSize, PreferredSizeIsWidestLineAndTotalHeight)
{
    for (float spacing : {1.f, 2.f}) {
        TextFormat format = Format();
        format.lineSpacing = spacing;
        TextLayout layout = Lay("aa\nbbbb", {0, 0}, format);
        ASSERT_EQ(layout.lines.size(), 2u);
        FontMetrics metrics = fonts.Metrics(Base, false);
        // Spacing scales the distance between line tops: a line skip of 38 at spacing 2 puts the
        // second line at 76. The last line adds its plain height, so no extra space follows it.
        EXPECT_EQ(layout.lines[1].y, std::round(static_cast<float>(metrics.lineSkip) * spacing));
        EXPECT_EQ(layout.preferredSize.x, Width("bbbb"));
        EXPECT_EQ(layout.preferredSize.y, layout.lines[1].y + static_cast<float>(metrics.Height()));
        // A box of zero by zero leaves both sides open, and the layout takes its preferred size.
        EXPECT_EQ(layout.size, layout.preferredSize);
    }
}

TEST_F(TextLayoutSize, RunsOverrideBaseSizeAndColourOnACommonBaseline)
{
    TextLayout layout = Lay("<size=64>Big</size> small <color=#ff0000>red</color>", {0, 0});
    ASSERT_EQ(layout.pieces.size(), 3u);
    const TextPiece& big = layout.pieces[0];
    const TextPiece& small = layout.pieces[1];
    const TextPiece& red = layout.pieces[2];
    EXPECT_EQ(big.fontSize, 64);
    EXPECT_EQ(small.fontSize, Base);
    EXPECT_EQ(small.color, Format().color);
    EXPECT_EQ(red.color, Color::FromHex("#ff0000").value());
    // A piece's y is its top edge, so the smaller text lies lower by the difference in ascent, and
    // top plus ascent is the same for both.
    EXPECT_EQ(big.y + static_cast<float>(fonts.Metrics(64, false).ascent),
              small.y + static_cast<float>(fonts.Metrics(Base, false).ascent));
    EXPECT_EQ(layout.lines[0].height, static_cast<float>(fonts.Metrics(64, false).Height()));
    EXPECT_EQ(small.x, big.x + big.width);
}

using TextLayoutLinks = TextLayoutTest;

Vec2 Centre(const TextPiece& piece) { return {piece.x + piece.width / 2, piece.y + piece.height / 2}; }

// The text must match exactly, including spaces at its ends, as in "press ". The reference points
// into the layout, which has to outlive it. Throwing fails the test with the text that was sought.
const TextPiece& PieceWith(const TextLayout& layout, const std::string& text)
{
    for (const TextPiece& piece : layout.pieces) {
        if (piece.text == text)
            return piece;
    }
    throw std::runtime_error("no piece " + text);
}

TEST_F(TextLayoutLinks, LinkAtFindsTheLinkUnderAPoint)
{
    // The box is far wider than the text, so the point at x 900 lies inside the box but right of
    // what is drawn. A result of -1 means no link, and links are otherwise numbered from 0.
    TextLayout layout = Lay("press <link=\"first\">here</link> or\n<link=second>there</link>", {1000, 0});
    const TextPiece& press = PieceWith(layout, "press ");
    struct Case {
        const char* where;
        Vec2 point;
        int link;
    } cases[] = {
        {"above and left of the box", {-5, -5}, -1},
        {"on plain text", Centre(press), -1},
        {"on the first link", Centre(PieceWith(layout, "here")), 0},
        {"on the second link, second line", Centre(PieceWith(layout, "there")), 1},
        {"right of the second link", {900, Centre(PieceWith(layout, "there")).y}, -1},
        {"below the text", {10, layout.preferredSize.y + 5}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkAt(layout, c.point), c.link) << c.where;
}

TEST_F(TextLayoutLinks, ALinkWrappedOverLinesHasARectanglePerLine)
{
    // The box has room for "three after", which puts the break inside the link and leaves its last
    // word sharing a line with plain text.
    TextLayout layout = Lay("<link=a>one two three</link> after", {Width("three after") + 1, 0});
    EXPECT_THAT(LineTexts(layout), ElementsAre("one two", "three after"));
    ASSERT_EQ(layout.linkRects.size(), 1u);
    ASSERT_EQ(layout.linkRects[0].size(), 2u);
    for (const Rect& rect : layout.linkRects[0])
        EXPECT_EQ(LinkAt(layout, {rect.x + rect.width / 2, rect.y + rect.height / 2}), 0);
    EXPECT_EQ(layout.linkRects[0][1].y, layout.lines[1].y);
    EXPECT_EQ(LinkAt(layout, Centre(PieceWith(layout, " after"))), -1);
}

// Small text on lines next to each other: each link takes taps over a thumb's side, and the nearer link has the
// taps where the two areas overlap.
TEST_F(TextLayoutLinks, LinksTakeTapsOverTheLeastSideAndTheNearerOneWinsWhereTheyOverlap)
{
    TextLayout layout = Lay("<link=a>first</link>\n<link=b>second</link> plain", {1000, 0});
    const TextPiece& first = PieceWith(layout, "first");
    const TextPiece& second = PieceWith(layout, "second");
    // The side is three text heights, so the link reaches one full height above and below itself:
    // for a height of 38 the side is 114 and the reach 38. The other line lies well within that,
    // so the two areas overlap.
    const float side = 3 * first.height;
    const float reach = (side - first.height) / 2;
    // Halfway between the bottom of the first link and the top of the second; two pixels either
    // way decide which is nearer.
    const float between = (first.y + first.height + second.y) / 2;
    struct Case {
        const char* where;
        Vec2 point;
        int link;
    } cases[] = {
        {"on the first", Centre(first), 0},
        {"above the first, within its reach", {Centre(first).x, first.y - reach + 1}, 0},
        {"above the first, beyond its reach", {Centre(first).x, first.y - reach - 1}, -1},
        {"left of the first, within its reach", {first.x - (side - first.width) / 2 + 1, Centre(first).y}, 0},
        {"on the second", Centre(second), 1},
        {"just below the first, nearer to it", {Centre(first).x, between - 2}, 0},
        {"just above the second, nearer to it", {Centre(first).x, between + 2}, 1},
        {"below the second, within its reach", {Centre(second).x, second.y + second.height + reach - 1}, 1},
        {"on the plain text beside the second", Centre(PieceWith(layout, " plain")), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkAt(layout, c.point, side), c.link) << c.where;
    EXPECT_EQ(LinkAt(layout, {Centre(first).x, first.y - 1}), -1) << "without a least side, only what is drawn";
}

} // namespace
} // namespace platform
