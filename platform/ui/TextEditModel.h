#pragma once

// The text of a one-line field and where its caret stands, edited as a person edits it: the caret and every cut
// fall between characters as a reader counts them (a letter with its combining accents, an emoji with its skin
// tone or its joined parts, a flag's two letters), never inside a code point. Text from outside (typed, pasted, set
// by code) is made valid UTF-8 first, line breaks and tabs become spaces and other control characters are dropped.
// A selection runs from an anchor to the caret; typing replaces it, a cursor key collapses it. The longest text is
// counted in code points (0: no limit); what would pass it is cut at a character boundary. Positions are byte
// offsets. A plain value, no thread affinity.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class TextEditModel {
public:
    const std::string& Text() const { return text; }
    size_t Caret() const { return caret; }
    size_t SelectionStart() const { return std::min(anchor, caret); }
    size_t SelectionEnd() const { return std::max(anchor, caret); }
    bool HasSelection() const { return anchor != caret; }
    std::string SelectedText() const;

    size_t MaxLength() const { return maxLength; }
    // Cuts the text when it is longer.
    void SetMaxLength(size_t codePoints);

    // Replaces the whole text; the caret goes to its end. True when the text changed.
    bool SetText(std::string_view value);
    // Replaces the selection, or inserts at the caret. True when the text changed.
    bool Insert(std::string_view typed);
    // Remove the selection, else the character before or after the caret. True when the text changed.
    bool Backspace();
    bool Delete();

    void Left();
    void Right();
    void Home();
    void End();
    void SelectAll();
    // The caret at a character boundary, `at` or the nearest one below it.
    void PlaceCaret(size_t at);

    // Character boundaries of `text` next to `pos`, which is one.
    static size_t NextBoundary(std::string_view text, size_t pos);
    static size_t PreviousBoundary(std::string_view text, size_t pos);
    // What Insert would insert of `typed`, before the length limit.
    static std::string Clean(std::string_view typed);

private:
    bool EraseSelection();

    std::string text;
    size_t caret = 0;
    size_t anchor = 0;
    size_t maxLength = 0;
};

} // namespace platform
