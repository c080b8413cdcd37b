/*
 * Reads a JSON text once from left to right and reports keys, values and container ends to a
 * JsonEvents as it meets them. Run is the driver: Value reads one value or opens a container, and
 * Run then handles the commas and closing brackets after it. Nesting is held in a vector rather
 * than by recursion, so deep input does not use up the call stack. The result is empty for a valid
 * text, or else the offset where reading stopped. Events go out before the rest is checked, so a
 * receiver may have had many of them when the scan fails.
 */
#include "platform/util/JsonScanner.h"

#include "platform/util/HexDigit.h"

#include <charconv>
#include <string>
#include <vector>

namespace platform {

namespace {

class Scanner {
public:
    Scanner(std::string_view json, JsonEvents& told) : text(json), events(told) {}

    std::optional<std::size_t> Run();

private:
    // Opened means that a container with something in it was entered and its first value comes
    // next; for an object, the first key and colon are already read.
    enum class Step { Failed, Whole, Opened };

    Step Value();
    // An object's key and the colon after it; `at` stands at the key's quote or the space before it.
    bool KeyAndColon();
    // A string from its opening quote; `value` views the text or `decoded`.
    bool String(std::string_view& value);
    // Takes one escape from its backslash on and appends what it stands for to `decoded`.
    bool Escape();
    bool Utf8Sequence();
    std::optional<std::uint32_t> Hex4();
    bool Number();
    bool Literal(std::string_view word);
    void SkipSpace();
    bool Next(char c) const { return at < text.size() && text[at] == c; }

    const std::string_view text;
    JsonEvents& events;
    // The next byte to read, never beyond the end of the text. It is also the error offset, so
    // helpers that fail leave it at or near the trouble.
    std::size_t at = 0;
    // '{' or '[' for each open container.
    std::vector<char> open;
    // Reused from string to string. A view of it given to an event holds only until a later string
    // is decoded.
    std::string decoded;
};

std::optional<std::size_t> Scanner::Run()
{
    // A byte order mark is allowed before the text, as the JSON readers this replaces allowed it.
    if (text.starts_with("\xEF\xBB\xBF"))
        at = 3;
    // Each round reads one value, or just the opening of a container.
    for (;;) {
        SkipSpace();
        Step step = Value();
        if (step == Step::Failed)
            return at;
        if (step == Step::Opened)
            continue;
        // A value is whole: close the containers that end here, or go on after a comma.
        for (;;) {
            SkipSpace();
            // The outermost value is done, so only space may follow: "1 2" fails at offset 2.
            if (open.empty())
                return at == text.size() ? std::nullopt : std::optional(at);
            if (at == text.size())
                return at;
            bool object = open.back() == '{';
            if (text[at] == ',') {
                // After a comma something must follow. "[1,]" fails at offset 3, where Value finds
                // the bracket, and an object fails in KeyAndColon when no quote comes next.
                ++at;
                if (object && !KeyAndColon())
                    return at;
                break;
            }
            if (text[at] != (object ? '}' : ']'))
                return at;
            // A closed container is itself a whole value for the one around it, so the loop goes
            // on: "[[1]]" closes both here in turn.
            ++at;
            open.pop_back();
            if (object)
                events.EndObject();
            else
                events.EndArray();
            events.Passed(at);
        }
    }
}

Scanner::Step Scanner::Value()
{
    if (at == text.size())
        return Step::Failed;
    switch (text[at]) {
    case '{':
        ++at;
        events.StartObject();
        SkipSpace();
        // Empty containers are finished here, because once one is pushed Run expects a value next
        // and would refuse the closing bracket.
        if (Next('}')) {
            ++at;
            events.EndObject();
            events.Passed(at);
            return Step::Whole;
        }
        open.push_back('{');
        return KeyAndColon() ? Step::Opened : Step::Failed;
    case '[':
        ++at;
        events.StartArray();
        SkipSpace();
        if (Next(']')) {
            ++at;
            events.EndArray();
            events.Passed(at);
            return Step::Whole;
        }
        open.push_back('[');
        return Step::Opened;
    case '"': {
        std::string_view value;
        if (!String(value))
            return Step::Failed;
        events.String(value);
        return Step::Whole;
    }
    case 't':
        if (!Literal("true"))
            return Step::Failed;
        events.Boolean(true);
        return Step::Whole;
    case 'f':
        if (!Literal("false"))
            return Step::Failed;
        events.Boolean(false);
        return Step::Whole;
    case 'n':
        if (!Literal("null"))
            return Step::Failed;
        events.Null();
        return Step::Whole;
    // Number refuses anything that does not start like a number, so stray characters fail here
    // too.
    default: return Number() ? Step::Whole : Step::Failed;
    }
}

bool Scanner::KeyAndColon()
{
    SkipSpace();
    std::string_view name;
    if (!Next('"') || !String(name))
        return false;
    SkipSpace();
    if (!Next(':'))
        return false;
    ++at;
    // Told only once the colon is found. The name may view `decoded`, which nothing has touched
    // since String filled it.
    events.Key(name);
    return true;
}

bool Scanner::String(std::string_view& value)
{
    const std::size_t begin = ++at;
    // Most strings have no escape: they are checked where they stand and viewed there.
    while (at < text.size()) {
        auto c = static_cast<unsigned char>(text[at]);
        if (c == '"') {
            value = text.substr(begin, at - begin);
            ++at;
            return true;
        }
        if (c == '\\')
            break;
        // JSON allows control characters in a string only as escapes.
        if (c < 0x20)
            return false;
        if (c < 0x80)
            ++at;
        else if (!Utf8Sequence())
            return false;
    }
    // Keeps the part before the first backslash and goes on by copying. A text that ended without
    // a closing quote gets here too; the loop is then skipped and the string fails.
    decoded.assign(text.substr(begin, at - begin));
    while (at < text.size()) {
        auto c = static_cast<unsigned char>(text[at]);
        if (c == '"') {
            value = decoded;
            ++at;
            return true;
        }
        if (c == '\\') {
            if (!Escape())
                return false;
        } else if (c < 0x20) {
            return false;
        } else if (c < 0x80) {
            decoded += static_cast<char>(c);
            ++at;
        } else {
            // Utf8Sequence moves `at` past the bytes it has checked, so the start is remembered
            // for copying them unchanged.
            std::size_t from = at;
            if (!Utf8Sequence())
                return false;
            decoded.append(text.substr(from, at - from));
        }
    }
    return false;
}

bool Scanner::Escape()
{
    ++at;
    if (at == text.size())
        return false;
    char c = text[at++];
    switch (c) {
    case '"':
    case '\\':
    case '/': decoded += c; return true;
    case 'b': decoded += '\b'; return true;
    case 'f': decoded += '\f'; return true;
    case 'n': decoded += '\n'; return true;
    case 'r': decoded += '\r'; return true;
    case 't': decoded += '\t'; return true;
    case 'u': break;
    // Steps back so that the error offset is that of the unknown letter.
    default: --at; return false;
    }
    std::optional<std::uint32_t> code = Hex4();
    // A low surrogate may only come second in a pair, so one standing first is refused.
    if (!code || (*code >= 0xDC00 && *code <= 0xDFFF))
        return false;
    if (*code >= 0xD800 && *code <= 0xDBFF) {
        // A high surrogate stands for nothing without the low one after it.
        if (!text.substr(at).starts_with("\\u"))
            return false;
        at += 2;
        std::optional<std::uint32_t> low = Hex4();
        if (!low || *low < 0xDC00 || *low > 0xDFFF)
            return false;
        // Each half gives ten bits: D83D DE00 is 0x10000 + 0xF400 + 0x200 = U+1F600.
        code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
    }
    // Written out as UTF-8, six bits to each continuation byte: U+00E9 becomes C3 A9 and U+1F600
    // becomes F0 9F 98 80.
    std::uint32_t u = *code;
    if (u < 0x80) {
        decoded += static_cast<char>(u);
    } else if (u < 0x800) {
        decoded += static_cast<char>(0xC0 | (u >> 6));
        decoded += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        decoded += static_cast<char>(0xE0 | (u >> 12));
        decoded += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        decoded += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        decoded += static_cast<char>(0xF0 | (u >> 18));
        decoded += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        decoded += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        decoded += static_cast<char>(0x80 | (u & 0x3F));
    }
    return true;
}

std::optional<std::uint32_t> Scanner::Hex4()
{
    // Since `at` is never beyond the end, the subtraction cannot wrap.
    if (text.size() - at < 4)
        return std::nullopt;
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = HexDigitValue(text[at]);
        if (digit < 0)
            return std::nullopt;
        code = code * 16 + static_cast<std::uint32_t>(digit);
        ++at;
    }
    return code;
}

// Well-formed UTF-8 only (Unicode's table 3-7): no overlong form, no surrogate, nothing above U+10FFFF.
bool Scanner::Utf8Sequence()
{
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t more = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    // Room is needed for the lead byte and `more` others. On failure `at` stays on the lead byte.
    if (text.size() - at <= more)
        return false;
    auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high)
        return false;
    for (std::size_t i = 2; i <= more; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return false;
    }
    at += more + 1;
    return true;
}

// Follows JSON's number grammar and then picks the event. Plain digits that fit 64 bits go out as
// Unsigned; a sign, fraction, exponent or larger value goes out as its own text, so no precision
// is lost here. Thus 18446744073709551615 is Unsigned, and one more is OtherNumber.
bool Scanner::Number()
{
    auto digit = [this] { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const std::size_t begin = at;
    bool plain = true;
    if (Next('-')) {
        plain = false;
        ++at;
    }
    // A leading zero stands alone: of "012" only the 0 is taken, and Run then stops at the 1.
    if (Next('0')) {
        ++at;
    } else if (digit()) {
        while (digit())
            ++at;
    } else {
        return false;
    }
    if (Next('.')) {
        plain = false;
        ++at;
        if (!digit())
            return false;
        while (digit())
            ++at;
    }
    if (Next('e') || Next('E')) {
        plain = false;
        ++at;
        if (Next('+') || Next('-'))
            ++at;
        if (!digit())
            return false;
        while (digit())
            ++at;
    }
    std::string_view number = text.substr(begin, at - begin);
    std::uint64_t value = 0;
    if (plain) {
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        plain = error == std::errc() && end == number.data() + number.size();
    }
    if (plain)
        events.Unsigned(value);
    else
        events.OtherNumber(number);
    return true;
}

// Looks only at the word itself. In "nullx" the null is accepted and reported, and Run then fails
// at the x.
bool Scanner::Literal(std::string_view word)
{
    if (!text.substr(at).starts_with(word))
        return false;
    at += word.size();
    return true;
}

// Just the four characters JSON counts as white space; a form feed or a no-break space is an
// error.
void Scanner::SkipSpace()
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
        ++at;
}

} // namespace

// Each call has a scanner of its own, so nothing carries over from one text to the next.
std::optional<std::size_t> ScanJson(std::string_view text, JsonEvents& events) { return Scanner(text, events).Run(); }

} // namespace platform
