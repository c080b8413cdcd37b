/*
 * Tests the text editing model on its own, without a field, a font or events. Most tests are
 * tables whose rows are played into a fresh model, after which its text, and in places its caret
 * and selection, are compared. Three units meet here and must be kept apart: the caret is a byte
 * offset into UTF-8 text, the length limit counts code points, and one editing step covers a whole
 * visible character, which may be several code points.
 */
#include "platform/ui/TextEditModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Runs a line of edits: "i:TEXT" inserts, "b" backspace, "d" delete, "l"/"r" left/right, "h"/"e" home/end,
// "a" select-all.
void Apply(TextEditModel& model, const std::vector<std::string>& edits)
{
    // FAIL leaves only Apply, so after an unknown edit the caller still runs its own checks on the
    // half-edited model.
    for (const std::string& edit : edits) {
        if (edit.rfind("i:", 0) == 0)
            model.Insert(edit.substr(2));
        else if (edit == "b")
            model.Backspace();
        else if (edit == "d")
            model.Delete();
        else if (edit == "l")
            model.Left();
        else if (edit == "r")
            model.Right();
        else if (edit == "h")
            model.Home();
        else if (edit == "e")
            model.End();
        else if (edit == "a")
            model.SelectAll();
        else
            FAIL() << "no edit " << edit;
    }
}

TEST(TextEditModel, EditsByCharacterNeverInsideOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> edits;
        std::string text;
        // In bytes, not letters: the six two-byte letters of "дракон" put it at 12.
        size_t caret;
    };
    // In the flag row each flag is two code points of four bytes, so one backspace removes eight
    // bytes and leaves the caret at 8. In "ä-öü" two steps left from byte 6 reach byte 2, and the
    // typed hyphen moves the caret to 3.
    const Case cases[] = {
        {"typing appends at the caret", {"i:Dra", "i:chen"}, "Drachen", 7},
        {"backspace takes a two-byte letter whole", {"i:café", "b"}, "caf", 3},
        {"backspace takes a Cyrillic letter whole", {"i:жук", "b"}, "жу", 4},
        {"backspace takes an emoji whole", {"i:a🐉", "b"}, "a", 1},
        {"a letter with its combining accent is one", {"i:e\xCC\x81x", "l", "b"}, "x", 0},
        {"an emoji with its skin tone is one", {"i:👍🏽!", "h", "d"}, "!", 0},
        {"joined emoji are one", {"i:👩‍💻", "b"}, "", 0},
        {"a flag's two letters are one", {"i:🇩🇪🇧🇷", "b"}, "🇩🇪", 8},
        {"delete takes the letter after the caret", {"i:ёж", "h", "d"}, "ж", 0},
        {"left and right step over whole letters", {"i:äöü", "l", "l", "i:-"}, "ä-öü", 3},
        {"right at the end stays there", {"i:ab", "r", "i:c"}, "abc", 3},
        {"home and end", {"i:mid", "h", "i:<", "e", "i:>"}, "<mid>", 5},
        {"backspace at the start does nothing", {"i:x", "h", "b"}, "x", 0},
        {"delete at the end does nothing", {"i:x", "d"}, "x", 1},
        {"select-all then typing replaces", {"i:Drachen", "a", "i:дракон"}, "дракон", 12},
        {"select-all then backspace empties", {"i:Drachen", "a", "b"}, "", 0},
        {"select-all then left goes to the start", {"i:ab", "a", "l", "i:x"}, "xab", 1},
        {"select-all then right goes to the end", {"i:ab", "a", "r", "i:x"}, "abx", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditModel model;
        Apply(model, c.edits);
        EXPECT_EQ(model.Text(), c.text);
        EXPECT_EQ(model.Caret(), c.caret);
        // Holds for the select-all rows too, because the typing, deleting or moving that follows
        // drops the selection.
        EXPECT_FALSE(model.HasSelection());
    }
}

TEST(TextEditModel, TheLongestTextIsCountedInCodePoints)
{
    struct Case {
        const char* name;
        std::vector<std::string> edits;
        std::string text;
    };
    // With the limit of 5, "ab" leaves room for three of the four pasted letters. The accented e
    // is two code points, so after "abcd" it would make six; it is refused whole rather than
    // stripped of its accent. A selection is taken out before the room is counted, so five of the
    // six new letters fit.
    const Case cases[] = {
        {"Cyrillic letters count one each", {"i:жжжжж", "i:ж"}, "жжжжж"},
        {"a paste is cut where it no longer fits", {"i:ab", "i:éèêë"}, "abéèê"},
        {"an emoji fits as one", {"i:abcd", "i:🐉🐉"}, "abcd🐉"},
        {"a letter whose accent would not fit is left out whole", {"i:abcd", "i:e\xCC\x81"}, "abcd"},
        {"replacing the selection makes room first", {"i:abcde", "a", "i:жжжжжж"}, "жжжжж"},
        {"deleting makes room again", {"i:abcde", "b", "i:жж"}, "abcdж"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditModel model;
        model.SetMaxLength(5);
        Apply(model, c.edits);
        EXPECT_EQ(model.Text(), c.text);
    }

    TextEditModel longer;
    longer.SetText("ёлки-палки");
    // Lowering the limit also cuts text that is already there. Four two-byte letters remain, so
    // the caret must be at byte 8.
    longer.SetMaxLength(4);
    EXPECT_EQ(longer.Text(), "ёлки");
    EXPECT_EQ(longer.Caret(), longer.Text().size());
}

TEST(TextEditModel, TextFromOutsideIsOneValidLine)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string text;
    };
    // A line break of "\r\n" gives two spaces, as both characters are replaced separately. The NUL
    // is added as a char because a literal would end at it, and the expected text is split before
    // "b" because that letter would be read as another hex digit. In the last row \xC3 starts a
    // two-byte letter but "(" cannot continue it, so only the \xC3 is replaced.
    const Case cases[] = {
        {"line breaks and tabs become spaces", "a\nb\r\nc\td", "a b  c d"},
        {"other control characters are dropped", std::string("a\x01\x7F") + '\0' + "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"malformed bytes become the replacement character", "x\xC3(\xFFy", "x\xEF\xBF\xBD(\xEF\xBF\xBDy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditModel model;
        EXPECT_TRUE(model.Insert(c.typed));
        EXPECT_EQ(model.Text(), c.text);
    }
}

TEST(TextEditModel, ReportsWhetherTheTextChanged)
{
    TextEditModel model;
    EXPECT_FALSE(model.Insert(""));
    EXPECT_FALSE(model.Backspace());
    EXPECT_TRUE(model.SetText("same"));
    EXPECT_FALSE(model.SetText("same"));
    // False because SetText left the caret at the end, with nothing behind it to delete.
    EXPECT_FALSE(model.Delete());
    model.SetMaxLength(4);
    // "same" already fills the four places, so nothing of the new text goes in.
    EXPECT_FALSE(model.Insert("more"));
    model.SelectAll();
    EXPECT_EQ(model.SelectedText(), "same");
    // An empty insert still replaces the selection, so here it counts as a change, unlike the one
    // on the empty model above.
    EXPECT_TRUE(model.Insert(""));
    EXPECT_EQ(model.Text(), "");
}

} // namespace
} // namespace platform
