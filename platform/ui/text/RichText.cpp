#include "platform/ui/text/RichText.h"

#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Longer tags are read as text: it bounds the look-ahead, so a text full of '<' stays linear.
constexpr size_t MaxTagLength = 256;
constexpr float MinScale = 1.f / FontSize::MaxPixels;
constexpr float MaxScale = FontSize::MaxPixels;

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

enum class TagName { Bold, Color, Size, Link };

std::optional<TagName> ReadName(std::string_view name)
{
    if (EqualsIgnoringCase(name, "b"))
        return TagName::Bold;
    if (EqualsIgnoringCase(name, "color"))
        return TagName::Color;
    if (EqualsIgnoringCase(name, "size"))
        return TagName::Size;
    if (EqualsIgnoringCase(name, "link"))
        return TagName::Link;
    return std::nullopt;
}

struct Tag {
    TagName name;
    bool closing = false;
    std::optional<std::string_view> value;
    size_t length = 0; // from '<' to '>' inclusive
};

// A value is "quoted", 'quoted' or bare; a bare one has no quotes or spaces in it.
std::optional<std::string_view> Unquote(std::string_view raw)
{
    if (raw.empty())
        return std::nullopt;
    char first = raw.front();
    if (first == '"' || first == '\'') {
        if (raw.size() < 2 || raw.back() != first)
            return std::nullopt;
        std::string_view inner = raw.substr(1, raw.size() - 2);
        if (inner.find(first) != std::string_view::npos)
            return std::nullopt;
        return inner;
    }
    if (raw.find_first_of("\"' \t\r\n") != std::string_view::npos)
        return std::nullopt;
    return raw;
}

// The tag that starts at markup[start] == '<', if it is one we know and its shape is right.
std::optional<Tag> ReadTag(std::string_view markup, size_t start)
{
    size_t limit = std::min(markup.size(), start + MaxTagLength);
    size_t end = start + 1;
    while (end < limit && markup[end] != '>' && markup[end] != '<')
        ++end;
    if (end >= limit || markup[end] != '>')
        return std::nullopt;
    std::string_view inner = markup.substr(start + 1, end - start - 1);
    Tag tag;
    tag.length = end - start + 1;
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    size_t equals = inner.find('=');
    std::optional<TagName> name = ReadName(inner.substr(0, equals));
    if (!name)
        return std::nullopt;
    tag.name = *name;
    if (equals != std::string_view::npos) {
        tag.value = Unquote(inner.substr(equals + 1));
        if (!tag.value)
            return std::nullopt;
    }
    bool wantsValue = !tag.closing && tag.name != TagName::Bold;
    if (wantsValue != tag.value.has_value())
        return std::nullopt;
    return tag;
}

// "40" or "150%", digits with an optional fraction; saturates instead of overflowing.
std::optional<FontSize> ReadSize(std::string_view value, const FontSize& outer)
{
    bool percent = !value.empty() && value.back() == '%';
    if (percent)
        value.remove_suffix(1);
    if (value.empty() || value.front() == '.' || value.back() == '.')
        return std::nullopt;
    double number = 0, fractionScale = 0;
    for (char c : value) {
        if (c == '.') {
            if (fractionScale != 0)
                return std::nullopt;
            fractionScale = 1;
        } else if (c >= '0' && c <= '9') {
            if (fractionScale == 0) {
                number = std::min(number * 10 + (c - '0'), 1e9);
            } else {
                fractionScale /= 10;
                number += (c - '0') * fractionScale;
            }
        } else {
            return std::nullopt;
        }
    }
    FontSize size;
    if (!percent) {
        size.pixels =
            static_cast<int>(std::clamp(std::lround(number), long{FontSize::MinPixels}, long{FontSize::MaxPixels}));
    } else if (outer.pixels > 0) {
        size.pixels = static_cast<int>(
            std::clamp(std::lround(outer.pixels * number / 100), long{FontSize::MinPixels}, long{FontSize::MaxPixels}));
    } else {
        size.scale = std::clamp(static_cast<float>(outer.scale * number / 100), MinScale, MaxScale);
    }
    return size;
}

class Parser {
public:
    RichText Parse(std::string_view markup)
    {
        size_t pos = 0;
        size_t textStart = 0; // start of the literal text not yet emitted
        while (pos < markup.size()) {
            if (markup[pos] != '<') {
                ++pos;
                continue;
            }
            std::optional<Tag> tag = ReadTag(markup, pos);
            if (!tag) {
                ++pos;
                continue;
            }
            // The text before the tag carries the style from before the tag.
            std::string_view before = markup.substr(textStart, pos - textStart);
            if (!Apply(*tag, before)) {
                ++pos;
                continue;
            }
            pos += tag->length;
            textStart = pos;
        }
        Emit(markup.substr(textStart));
        return std::move(result);
    }

private:
    // False when the tag closes nothing or its value is not one we read; it is then text.
    bool Apply(const Tag& tag, std::string_view textBefore)
    {
        switch (tag.name) {
        case TagName::Bold:
            if (tag.closing && boldDepth == 0)
                return false;
            Emit(textBefore);
            boldDepth += tag.closing ? -1 : 1;
            return true;
        case TagName::Color:
            return tag.closing ? Pop(colors, textBefore) : Push(colors, Color::FromHex(*tag.value), textBefore);
        case TagName::Size:
            return tag.closing
                       ? Pop(sizes, textBefore)
                       : Push(sizes, ReadSize(*tag.value, sizes.empty() ? FontSize{} : sizes.back()), textBefore);
        case TagName::Link:
            if (tag.closing)
                return Pop(links, textBefore);
            if (tag.value->empty())
                return false;
            Emit(textBefore);
            links.push_back(static_cast<int>(result.linkIds.size()));
            result.linkIds.emplace_back(*tag.value);
            return true;
        }
        return false;
    }

    template <class T>
    bool Push(std::vector<T>& stack, std::optional<T> value, std::string_view textBefore)
    {
        if (!value)
            return false;
        Emit(textBefore);
        stack.push_back(*value);
        return true;
    }

    template <class T>
    bool Pop(std::vector<T>& stack, std::string_view textBefore)
    {
        if (stack.empty())
            return false;
        Emit(textBefore);
        stack.pop_back();
        return true;
    }

    TextStyle CurrentStyle() const
    {
        TextStyle style;
        style.bold = boldDepth > 0;
        if (!colors.empty())
            style.color = colors.back();
        if (!sizes.empty())
            style.size = sizes.back();
        if (!links.empty())
            style.link = links.back();
        return style;
    }

    void Emit(std::string_view text)
    {
        if (text.empty())
            return;
        TextStyle style = CurrentStyle();
        if (result.runs.empty() || !(result.runs.back().style == style))
            result.runs.push_back({{}, style});
        Utf8::AppendSanitized(result.runs.back().text, text);
    }

    RichText result;
    int boldDepth = 0;
    std::vector<Color> colors;
    std::vector<FontSize> sizes;
    std::vector<int> links;
};

} // namespace

int FontSize::Resolve(int basePixels) const
{
    if (pixels > 0)
        return std::clamp(pixels, MinPixels, MaxPixels);
    float base = static_cast<float>(std::clamp(basePixels, MinPixels, MaxPixels));
    float wanted = base * scale;
    if (!(wanted >= MinPixels)) // also catches NaN
        return MinPixels;
    return static_cast<int>(std::lround(std::min(wanted, static_cast<float>(MaxPixels))));
}

std::string RichText::PlainText() const
{
    std::string text;
    for (const TextRun& run : runs)
        text += run.text;
    return text;
}

RichText ParseRichText(std::string_view markup) { return Parser().Parse(markup); }

RichText PlainRichText(std::string_view text)
{
    RichText plain;
    if (text.empty())
        return plain;
    plain.runs.push_back({});
    Utf8::AppendSanitized(plain.runs.back().text, text);
    return plain;
}

RichText ReadRichText(std::string_view text, bool markup) { return markup ? ParseRichText(text) : PlainRichText(text); }

} // namespace platform
