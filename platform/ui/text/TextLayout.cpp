#include "platform/ui/text/TextLayout.h"

#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace platform {

namespace {

struct RunStyle {
    int pixels;
    bool bold;
    Color color;
    int link;
};

struct Segment {
    size_t run;
    std::string text;
    double width;
};

struct Line {
    std::vector<Segment> segments;
    double width = 0;
    // The run whose size an empty line takes (the newline's), if any.
    std::optional<size_t> emptyRun;
};

// Part of a word that lies in one run: "<b>bo</b>ld" is one word of two fragments, never broken between them
// unless it is longer than a line.
struct Fragment {
    size_t run;
    std::string_view text;
    double width;
};

// Fills lines greedily. Words and runs of spaces are measured one at a time and a line is as wide as their sum,
// which ignores kerning across a space but keeps breaking linear in the length of the text.
class Breaker {
public:
    Breaker(const RichText& source, std::vector<RunStyle> runStyles, float boxWidth, FontLibrary& library)
        : text(source), styles(std::move(runStyles)), fonts(library)
    {
        bounded = boxWidth > 0 && std::isfinite(boxWidth);
        maxWidth = bounded ? boxWidth : 0;
    }

    std::vector<Line> Break()
    {
        bool endsWithNewline = false;
        for (size_t run = 0; run < text.runs.size(); ++run) {
            std::string_view s = text.runs[run].text;
            size_t i = 0;
            while (i < s.size()) {
                char c = s[i];
                if (c == '\n' || c == '\r') {
                    FlushWord();
                    FinishLine(run);
                    i += (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
                    endsWithNewline = true;
                    continue;
                }
                size_t j = i;
                if (c == ' ') {
                    FlushWord();
                    while (j < s.size() && s[j] == ' ')
                        ++j;
                    pending.push_back({run, s.substr(i, j - i), Measure(run, s.substr(i, j - i))});
                    pendingWidth += pending.back().width;
                } else {
                    while (j < s.size() && s[j] != ' ' && s[j] != '\n' && s[j] != '\r')
                        ++j;
                    word.push_back({run, s.substr(i, j - i), Measure(run, s.substr(i, j - i))});
                    wordWidth += word.back().width;
                }
                endsWithNewline = false;
                i = j;
            }
        }
        FlushWord();
        if (!current.segments.empty() || endsWithNewline)
            lines.push_back(std::move(current));
        return std::move(lines);
    }

private:
    double Measure(size_t run, std::string_view s) { return fonts.TextWidth(s, styles[run].pixels, styles[run].bold); }

    bool Fits(double width) const { return !bounded || width <= maxWidth; }

    void FlushWord()
    {
        if (word.empty())
            return;
        if (Fits(current.width + pendingWidth + wordWidth)) {
            CommitPending();
            for (const Fragment& fragment : word)
                Commit(fragment.run, fragment.text, fragment.width);
        } else {
            // The spaces before a wrapped word, like those at the end of any line, take no room.
            if (!current.segments.empty())
                Wrap();
            DropPending();
            if (Fits(wordWidth)) {
                for (const Fragment& fragment : word)
                    Commit(fragment.run, fragment.text, fragment.width);
            } else {
                BreakWord();
            }
        }
        word.clear();
        wordWidth = 0;
    }

    // Called on an empty line: fills lines with as many code points as fit, at least one each, and leaves the
    // last part on the current line for the words that follow.
    // NOTE: the search for a line's end gallops from the line's start (1, 2, 4, ... code points) before it halves,
    // so each line measures about as many code points as it holds, and one long word costs time linear in its
    // length, not in its length times its lines.
    void BreakWord()
    {
        units.clear();
        for (size_t f = 0; f < word.size(); ++f) {
            for (size_t pos = 0; pos < word[f].text.size(); pos = Utf8::Next(word[f].text, pos))
                units.push_back({f, pos});
        }
        size_t start = 0;
        while (start < units.size()) {
            double room = maxWidth - current.width;
            size_t rest = units.size() - start;
            size_t low = 1, probe = 2;
            while (probe <= rest && SliceWidth(start, start + probe) <= room) {
                low = probe;
                probe *= 2;
            }
            size_t high = std::min(probe - 1, rest);
            while (low < high) {
                size_t middle = (low + high + 1) / 2;
                if (SliceWidth(start, start + middle) <= room)
                    low = middle;
                else
                    high = middle - 1;
            }
            CommitSlice(start, start + low);
            start += low;
            if (start < units.size())
                Wrap();
        }
    }

    // The parts of fragments that units [first, last) cover, one per fragment touched.
    template <class Visit>
    void ForEachSlice(size_t first, size_t last, Visit visit)
    {
        size_t unit = first;
        while (unit < last) {
            size_t f = units[unit].fragment;
            size_t begin = units[unit].offset;
            while (unit < last && units[unit].fragment == f)
                ++unit;
            size_t end = (unit < units.size() && units[unit].fragment == f) ? units[unit].offset : word[f].text.size();
            visit(word[f], word[f].text.substr(begin, end - begin));
        }
    }

    double SliceWidth(size_t first, size_t last)
    {
        double width = 0;
        ForEachSlice(first, last, [&](const Fragment& fragment, std::string_view slice) {
            width += slice.size() == fragment.text.size() ? fragment.width : Measure(fragment.run, slice);
        });
        return width;
    }

    void CommitSlice(size_t first, size_t last)
    {
        ForEachSlice(first, last, [&](const Fragment& fragment, std::string_view slice) {
            Commit(fragment.run, slice,
                   slice.size() == fragment.text.size() ? fragment.width : Measure(fragment.run, slice));
        });
    }

    void CommitPending()
    {
        for (const Fragment& space : pending)
            Commit(space.run, space.text, space.width);
        DropPending();
    }

    void DropPending()
    {
        pending.clear();
        pendingWidth = 0;
    }

    void Commit(size_t run, std::string_view s, double width)
    {
        if (current.segments.empty() || current.segments.back().run != run)
            current.segments.push_back({run, {}, 0});
        current.segments.back().text += s;
        current.segments.back().width += width;
        current.width += width;
    }

    void Wrap()
    {
        lines.push_back(std::move(current));
        current = Line{};
    }

    void FinishLine(size_t newlineRun)
    {
        DropPending();
        if (current.segments.empty() && !current.emptyRun)
            current.emptyRun = newlineRun;
        lines.push_back(std::move(current));
        current = Line{};
        current.emptyRun = newlineRun;
    }

    struct Unit {
        size_t fragment;
        size_t offset;
    };

    const RichText& text;
    std::vector<RunStyle> styles;
    FontLibrary& fonts;
    bool bounded = false;
    double maxWidth = 0;
    std::vector<Line> lines;
    Line current;
    std::vector<Fragment> pending; // spaces not yet placed: they are dropped if a wrap or newline follows
    double pendingWidth = 0;
    std::vector<Fragment> word;
    double wordWidth = 0;
    std::vector<Unit> units;
};

double Share(HorizontalAlignment alignment)
{
    return alignment == HorizontalAlignment::Left ? 0 : (alignment == HorizontalAlignment::Center ? 0.5 : 1);
}

double Share(VerticalAlignment alignment)
{
    return alignment == VerticalAlignment::Top ? 0 : (alignment == VerticalAlignment::Middle ? 0.5 : 1);
}

// `share` of the free room goes before the text: 0 left or top, 0.5 centred, 1 right or bottom.
float AlignedOffset(double room, double used, double share)
{
    // Text larger than its box keeps its start in view.
    return static_cast<float>(std::max(0.0, std::floor((room - used) * share)));
}

} // namespace

TextLayout LayoutText(const RichText& text, const TextFormat& format, Vec2 box, FontLibrary& fonts)
{
    std::vector<RunStyle> styles;
    styles.reserve(text.runs.size());
    for (const TextRun& run : text.runs) {
        styles.push_back({run.style.size.Resolve(format.fontSize), run.style.bold,
                          run.style.color.value_or(format.color), run.style.link >= 0 ? run.style.link : -1});
    }
    const RunStyle base{FontSize{}.Resolve(format.fontSize), false, format.color, -1};
    // Larger boxes count as this large, so that positions in them stay whole pixels in a float.
    constexpr float MaxSide = 1 << 20;
    box = {std::min(box.x, MaxSide), std::min(box.y, MaxSide)};
    std::vector<Line> lines = Breaker(text, styles, box.x, fonts).Break();

    float spacing = std::isfinite(format.lineSpacing) ? std::clamp(format.lineSpacing, 0.1f, 10.f) : 1.f;
    struct Placed {
        FontMetrics metrics;
        double top;
    };
    std::vector<Placed> placed;
    placed.reserve(lines.size());
    double top = 0, widest = 0, totalHeight = 0;
    for (const Line& line : lines) {
        FontMetrics metrics;
        auto include = [&](const RunStyle& style) {
            FontMetrics m = fonts.Metrics(style.pixels, style.bold);
            metrics.ascent = std::max(metrics.ascent, m.ascent);
            metrics.descent = std::max(metrics.descent, m.descent);
            metrics.lineSkip = std::max(metrics.lineSkip, m.lineSkip);
        };
        for (const Segment& segment : line.segments)
            include(styles[segment.run]);
        if (line.segments.empty())
            include(line.emptyRun ? styles[*line.emptyRun] : base);
        placed.push_back({metrics, top});
        totalHeight = top + metrics.Height();
        top += std::max(1.0, std::round(static_cast<double>(std::max(metrics.lineSkip, metrics.Height())) * spacing));
        widest = std::max(widest, line.width);
    }

    TextLayout layout;
    layout.preferredSize = {static_cast<float>(widest), static_cast<float>(totalHeight)};
    bool boundedWidth = box.x > 0 && std::isfinite(box.x);
    bool boundedHeight = box.y > 0 && std::isfinite(box.y);
    layout.size = {boundedWidth ? box.x : layout.preferredSize.x, boundedHeight ? box.y : layout.preferredSize.y};
    float dy = AlignedOffset(layout.size.y, totalHeight, Share(format.vertical));
    layout.linkRects.resize(text.linkIds.size());

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const FontMetrics& metrics = placed[l].metrics;
        float lineTop = dy + static_cast<float>(placed[l].top);
        float lineHeight = static_cast<float>(metrics.Height());
        float dx = AlignedOffset(layout.size.x, line.width, Share(format.horizontal));
        layout.lines.push_back({dx, lineTop, static_cast<float>(line.width), lineHeight});

        double x = dx;
        std::optional<Rect> linkStretch;
        int stretchLink = -1;
        auto closeStretch = [&] {
            if (linkStretch) {
                if (static_cast<size_t>(stretchLink) >= layout.linkRects.size())
                    layout.linkRects.resize(static_cast<size_t>(stretchLink) + 1);
                layout.linkRects[static_cast<size_t>(stretchLink)].push_back(*linkStretch);
            }
            linkStretch.reset();
            stretchLink = -1;
        };
        for (const Segment& segment : line.segments) {
            const RunStyle& style = styles[segment.run];
            FontMetrics m = fonts.Metrics(style.pixels, style.bold);
            TextPiece piece{segment.text,
                            style.pixels,
                            style.bold,
                            style.color,
                            style.link,
                            static_cast<int>(l),
                            static_cast<float>(x),
                            lineTop + static_cast<float>(metrics.ascent - m.ascent),
                            static_cast<float>(segment.width),
                            static_cast<float>(m.Height())};
            if (style.link != stretchLink)
                closeStretch();
            if (style.link >= 0) {
                if (!linkStretch)
                    linkStretch = Rect{piece.x, lineTop, 0, lineHeight};
                linkStretch->width = piece.x + piece.width - linkStretch->x;
                stretchLink = style.link;
            }
            layout.pieces.push_back(std::move(piece));
            x += segment.width;
        }
        closeStretch();
    }
    return layout;
}

int LinkAt(const TextLayout& layout, Vec2 pointInBoxPixels, float minimumSide)
{
    int nearest = -1;
    float nearestDistance = 0;
    for (size_t link = 0; link < layout.linkRects.size(); ++link) {
        for (const Rect& rect : layout.linkRects[link]) {
            float reachX = std::fmax(minimumSide - rect.width, 0.0f) / 2;
            float reachY = std::fmax(minimumSide - rect.height, 0.0f) / 2;
            Rect grown{rect.x - reachX, rect.y - reachY, rect.width + 2 * reachX, rect.height + 2 * reachY};
            if (!grown.Contains(pointInBoxPixels))
                continue;
            // How far the point lies outside the drawn stretch along each axis.
            float dx = std::fmax(std::fabs(pointInBoxPixels.x - (rect.x + rect.width / 2)) - rect.width / 2, 0.0f);
            float dy = std::fmax(std::fabs(pointInBoxPixels.y - (rect.y + rect.height / 2)) - rect.height / 2, 0.0f);
            float distance = rect.Contains(pointInBoxPixels) ? 0.0f : std::hypot(dx, dy);
            if (nearest == -1 || distance < nearestDistance) {
                nearest = static_cast<int>(link);
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

} // namespace platform
