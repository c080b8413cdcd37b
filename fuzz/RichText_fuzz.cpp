// Feeds arbitrary bytes to the rich-text parser, then lays the result out and draws it, and checks what both
// promise: runs of valid UTF-8, sizes in range, links that exist, no text lost or made up by wrapping, lines within
// their box, links found where they are drawn. The font library is given no font files, so it measures with its
// fallback boxes: no fonts are needed and every run measures alike. A broken promise aborts, which libFuzzer
// reports as a crash with its input.
//
// The first input byte picks the box, alignment, base size and line spacing; the rest is the markup.

#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextRasterizer.h"
#include "platform/ui/text/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace platform;

void Check(bool holds, const char* promise)
{
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

bool ValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size(); pos += Utf8::SequenceLength(text, pos)) {
        if (Utf8::SequenceLength(text, pos) == 0)
            return false;
    }
    return true;
}

// What wrapping must keep: everything but the spaces and line breaks it may drop or consume.
std::string Visible(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r')
            out += c;
    }
    return out;
}

void CheckParse(const RichText& parsed, int baseSize)
{
    for (size_t i = 0; i < parsed.runs.size(); ++i) {
        const TextRun& run = parsed.runs[i];
        Check(!run.text.empty(), "runs are never empty");
        Check(ValidUtf8(run.text), "runs are valid UTF-8");
        Check(run.text.find('\0') == std::string::npos, "runs hold no NUL");
        Check(run.style.link >= -1 && run.style.link < static_cast<int>(parsed.linkIds.size()), "links exist");
        int pixels = run.style.size.Resolve(baseSize);
        Check(pixels >= FontSize::MinPixels && pixels <= FontSize::MaxPixels, "sizes are clamped");
        Check(i == 0 || !(parsed.runs[i - 1].style == run.style), "neighbouring runs differ in style");
    }
}

void CheckLayout(const RichText& parsed, const TextLayout& layout, Vec2 box, float lineSpacing)
{
    std::string laidOut;
    for (const TextPiece& piece : layout.pieces) {
        Check(ValidUtf8(piece.text), "pieces are never cut inside a code point");
        Check(piece.line >= 0 && piece.line < static_cast<int>(layout.lines.size()), "pieces are on a line");
        laidOut += piece.text;
    }
    Check(Visible(laidOut) == Visible(parsed.PlainText()), "wrapping keeps every visible character");

    if (box.x > 0) {
        std::vector<size_t> codePoints(layout.lines.size(), 0);
        for (const TextPiece& piece : layout.pieces)
            codePoints[static_cast<size_t>(piece.line)] += Utf8::CountCodePoints(piece.text);
        for (size_t l = 0; l < layout.lines.size(); ++l)
            Check(codePoints[l] <= 1 || layout.lines[l].width <= box.x, "only a lone code point overflows a line");
    }
    // Lines overlap when their spacing is below one, and then either link may answer.
    if (lineSpacing >= 1) {
        for (const TextPiece& piece : layout.pieces) {
            if (piece.width >= 1 && piece.height >= 1) {
                Vec2 centre{piece.x + piece.width / 2, piece.y + piece.height / 2};
                Check(LinkAt(layout, centre) == piece.link, "a piece's centre finds the piece's link");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No such directory: every face falls back to boxes, after one error entry nobody listens to.
    static FontLibrary fonts("/nonexistent/modshelf-fuzz-fonts");
    static TextRasterizer rasterizer(fonts);

    std::uint8_t options = size > 0 ? data[0] : 0;
    std::string_view markup(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    static constexpr float Widths[] = {0, 1, 9, 40, 300, 1e9f};
    static constexpr float Spacings[] = {1, 0.5f, 2, 1};
    TextFormat format;
    format.fontSize = (options & 0x40) ? 3 : 16;
    format.horizontal = static_cast<HorizontalAlignment>((options >> 3) % 3);
    format.vertical = static_cast<VerticalAlignment>((options >> 5) % 3);
    format.lineSpacing = Spacings[(options >> 6) & 3];
    Vec2 box{Widths[options % 6], (options & 0x80) ? 120.f : 0.f};

    RichText parsed = ParseRichText(markup);
    CheckParse(parsed, format.fontSize);
    TextLayout layout = LayoutText(parsed, format, box, fonts);
    CheckLayout(parsed, layout, box, format.lineSpacing);
    // Drawing is cut to the surface anyway; keeping the surface small keeps the runs fast.
    if (layout.size.x <= 400 && layout.size.y <= 400) {
        TextRasterizer::Surface surface = rasterizer.Rasterize(layout);
        Check(surface != nullptr, "a small surface can always be made");
    }
    return 0;
}
