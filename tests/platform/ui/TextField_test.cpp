/*
 * Drives a text field in a small scene loaded from JSON, together with the UI, event, text input
 * and clipboard services it works with. A test posts pointer, key or text events, calls Deliver,
 * and then looks at the field, its label and caret, the text input service and the list of
 * reported changes. The tests follow the focus from the tap that opens the field to what closes
 * it, and what editing, composing and blinking do in between.
 */
#include "platform/ui/TextField.h"

#include "platform/host/PlatformComponents.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/textinput/Clipboard.h"
#include "platform/textinput/TextInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextCache.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;

// A field across the top of a 540x960 screen with its clear button at its right end, and a button below it.
class TextFieldScene : public ::testing::Test {
public:
    void SetUp() override
    {
        // The box is 900 - 150 = 750 wide and moved 45 to the left. With a centred pivot that
        // leaves 30 free at the left end and 120 at the right, enough for the clear button of 100.
        // The maxLength of 12 decides what the test of the change reports expects.
        assets.Write("scene.json", R"({"objects": [{"name": "Canvas",
            "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                           {"type": "Canvas", "referenceResolution": [1080, 1920]}],
            "children": [
              {"name": "Field", "components": [
                 {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                  "anchoredPosition": [0, -100], "sizeDelta": [900, 120]},
                 {"type": "Image"},
                 {"type": "TextField", "label": "Canvas/Field/Box/Label", "placeholder": "Canvas/Field/Box/Hint",
                  "caret": "Canvas/Field/Box/Caret", "clearButton": "Canvas/Field/Clear", "maxLength": 12}],
               "children": [
                 {"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "sizeDelta": [-150, 0], "anchoredPosition": [-45, 0]}, {"type": "RectMask2D"}],
                  "children": [
                    {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                        "anchorMax": [0, 1]}, {"type": "Label", "richText": false, "raycastTarget": false}]},
                    {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Label"},
                        {"type": "LocalizedLabel", "key": "search_placeholder"}]},
                    {"name": "Caret", "components": [{"type": "RectTransform", "sizeDelta": [4, 80]},
                        {"type": "Image", "raycastTarget": false}]}]},
                 {"name": "Clear", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5],
                     "anchorMax": [1, 0.5], "pivot": [1, 0.5], "sizeDelta": [100, 100]},
                     {"type": "Image"}, {"type": "Button"}]}]},
              {"name": "Elsewhere", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
                 {"type": "Image"}, {"type": "Button"}]}]}]})");
        auto registry = std::make_shared<ComponentRegistry>();
        RegisterPlatformComponents(*registry);
        Screen::Set(540, 960, {0, 0, 540, 960});
        // The text cache is built on the font library, so the library comes first.
        auto& fonts = engine.AddService(std::make_unique<FontLibrary>());
        engine.AddService(std::make_unique<TextCache>(fonts));
        SceneLoader loader(engine, registry, assets.Path());
        std::vector<std::unique_ptr<GameObject>> roots;
        auto loaded = loader.LoadScene("scene.json", roots);
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with a null field.
        ASSERT_TRUE(loaded) << loaded.GetError().Message();
        engine.StartScene(std::move(roots));
        field = engine.Find("Canvas/Field")->GetComponent<TextField>();
        // Added once the scene has started, so the list holds only changes made from here on.
        field->Changed.AddListener([this](const std::string& text) { changes.push_back(text); });
        // Tap aims at the rectangles of the objects, so they are laid out before the first one.
        ui.Layout();
    }

    // Presses and releases at the centre of the object's current rectangle and delivers at once,
    // so the effect can be checked on return. Events posted earlier and not yet delivered go out
    // with it.
    void Tap(const char* path)
    {
        Rect at = engine.Find(path)->GetComponent<RectTransform>()->WorldRect();
        Vec2 centre{at.x + at.width / 2, at.y + at.height / 2};
        events.PointerDown(centre);
        events.PointerUp(centre);
        events.Deliver();
    }
    void Deliver() { events.Deliver(); }
    // The caret is shown and hidden through its Image, while the hint and the clear button are
    // switched as whole objects, which is what Shows reads.
    bool CaretDrawn() const { return engine.Find("Canvas/Field/Box/Caret")->GetComponent<Image>()->Enabled(); }
    bool Shows(const char* path) const { return engine.Find(path)->ActiveSelf(); }

    TempDir assets;
    Engine engine;
    // Members are initialised in the order they are declared: the engine must exist before
    // services are added to it, and the event system takes the UI system declared just above.
    UiSystem& ui = engine.AddService(std::make_unique<UiSystem>(engine));
    EventSystem& events = engine.AddService(std::make_unique<EventSystem>(ui));
    TextInput& textInput = engine.AddService(std::make_unique<TextInput>());
    Clipboard& clipboard = engine.AddService(std::make_unique<Clipboard>(Clipboard::Form::Memory));
    // Null until SetUp has loaded the scene; the component belongs to its object there.
    TextField* field = nullptr;
    std::vector<std::string> changes;
};

TEST_F(TextFieldScene, ATapOpensTheInputAndEachWayOutClosesIt)
{
    struct Case {
        const char* name;
        std::function<void(TextFieldScene&)> leave;
    };
    const Case cases[] = {
        {"the back key",
         [](TextFieldScene& s) {
             s.events.KeyDown(Key::Back);
             s.Deliver();
         }},
        {"a tap elsewhere", [](TextFieldScene& s) { s.Tap("Canvas/Elsewhere"); }},
        {"the field going away", [](TextFieldScene& s) { s.engine.Find("Canvas/Field")->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one scene, and the last way out deactivates the field. Activating it
        // first keeps the rounds independent of their order.
        engine.Find("Canvas/Field")->SetActive(true);
        Tap("Canvas/Field");
        ASSERT_TRUE(field->IsFocused());
        EXPECT_TRUE(textInput.IsActive());
        // The canvas is laid out for a width of 1080 but the screen is 540 wide, so the 900 units
        // of the field become 450 pixels.
        EXPECT_EQ(textInput.Area().width, 450);
        EXPECT_TRUE(CaretDrawn());

        c.leave(*this);
        EXPECT_FALSE(field->IsFocused());
        EXPECT_FALSE(textInput.IsActive());
        EXPECT_FALSE(CaretDrawn());
        // The back key that closed it is gone: the page under the field does not go back.
        EXPECT_FALSE(Input::GetKeyDown(Key::Back));
        // Once the field is closed the back key is the page's again.
        events.KeyDown(Key::Back);
        Deliver();
        EXPECT_TRUE(Input::GetKeyDown(Key::Back));
        // Nothing typed reaches a field that has no focus.
        events.TextInput("lost");
        Deliver();
        // Still empty in every round, since no round types anything while the field has the focus.
        EXPECT_EQ(field->Text(), "");
    }
}

TEST_F(TextFieldScene, ATapOnTheClearButtonKeepsTheFocusAndEmptiesTheField)
{
    Tap("Canvas/Field");
    EXPECT_TRUE(Shows("Canvas/Field/Box/Hint"));
    // The hint and the clear button take turns: an empty field shows the hint, a filled one the
    // button.
    EXPECT_FALSE(Shows("Canvas/Field/Clear"));
    events.TextInput("Drachen");
    Deliver();
    EXPECT_FALSE(Shows("Canvas/Field/Box/Hint"));
    ASSERT_TRUE(Shows("Canvas/Field/Clear"));
    Tap("Canvas/Field/Clear");
    // The button is a child of the field, and a tap on it does not count as a tap elsewhere, which
    // would have closed the input.
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(Shows("Canvas/Field/Box/Hint"));
    EXPECT_FALSE(Shows("Canvas/Field/Clear"));
    EXPECT_THAT(changes, ElementsAre("Drachen", ""));
}

TEST_F(TextFieldScene, ChangedReportsEveryChangeOfTheTextAndNothingElse)
{
    Tap("Canvas/Field");
    // Seven characters, while "Drachen" leaves room for 12 - 7 = 5, so the paste adds only "
    // Ritt".
    clipboard.SetText(" Ritter");
    // Moving the caret, selecting, and deleting at the end leave the text alone and so add no
    // report. After the backspace there are 11 characters, so of "xyz" only the "x" goes in and
    // the "!" finds no room.
    const std::vector<std::function<void()>> steps = {
        [&] { events.TextInput("Drachen"); },
        [&] { events.EditKeyDown(EditKey::Left); },
        [&] { events.EditKeyDown(EditKey::End); },
        [&] { events.EditKeyDown(EditKey::Paste); },
        [&] { events.EditKeyDown(EditKey::Backspace); },
        [&] { events.EditKeyDown(EditKey::Delete); },
        // At the longest text: what fits goes in, then nothing does and nothing changes.
        [&] { events.TextInput("xyz"); },
        [&] { events.TextInput("!"); },
        [&] { events.EditKeyDown(EditKey::SelectAll); },
        [&] { events.EditKeyDown(EditKey::Cut); },
    };
    for (const auto& step : steps) {
        step();
        // Delivering after every step lets the next one start from the text this one left.
        Deliver();
    }
    field->SetText("Drachen");
    // Text set by code is reported as well, but the second call changes nothing and adds no entry.
    field->SetText("Drachen");
    EXPECT_THAT(changes, ElementsAre("Drachen", "Drachen Ritt", "Drachen Rit", "Drachen Ritx", "", "Drachen"));
    // Cut stored the whole selected text before it emptied the field.
    EXPECT_EQ(clipboard.Text(), "Drachen Ritx");
}

TEST_F(TextFieldScene, AComposedTextShowsAtTheCaretUntilItIsCommitted)
{
    Tap("Canvas/Field");
    events.TextInput("ab");
    // Puts the caret between the two letters, so the composed text has to appear there and not at
    // the end.
    events.EditKeyDown(EditKey::Left);
    events.TextComposition("に");
    Deliver();
    auto* label = engine.Find("Canvas/Field/Box/Label")->GetComponent<Label>();
    EXPECT_EQ(label->Text(), "aにb");
    // The composed text is only in the label; the field's own text waits for the commit.
    EXPECT_EQ(field->Text(), "ab");
    // The input method has the keys while it composes.
    events.EditKeyDown(EditKey::Backspace);
    events.TextComposition("日本");
    events.TextInput("日本");
    Deliver();
    EXPECT_EQ(field->Text(), "a日本b");
    EXPECT_EQ(label->Text(), "a日本b");
    // The commit replaces the composition and makes a single report. Neither the composed stages
    // nor the ignored backspace left one; had the backspace worked, the "a" would be gone.
    EXPECT_THAT(changes, ElementsAre("ab", "a日本b"));
    // What was being composed when the field closes is dropped.
    events.TextComposition("x");
    events.KeyDown(Key::Back);
    Deliver();
    // The label returns to the committed text once the back key has closed the field.
    EXPECT_EQ(label->Text(), "a日本b");
}

TEST_F(TextFieldScene, TheCaretBlinksOnlyWhileTheFieldHasTheFocusAtMostTwiceASecond)
{
    // Counts how often the caret's visibility differs from one frame to the next at 60 frames a
    // second. A caret that is simply on or simply off gives 0.
    auto countChanges = [&](double seconds) {
        int count = 0;
        bool before = CaretDrawn();
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            engine.RunFrame(1.0 / 60);
            count += CaretDrawn() != before;
            before = CaretDrawn();
        }
        return count;
    };
    EXPECT_EQ(countChanges(2), 0);
    Tap("Canvas/Field");
    // Off and on at each half second: 0.5, 1, 1.5 and 2 s after the tap.
    EXPECT_EQ(countChanges(2.25), 4);
    events.KeyDown(Key::Back);
    Deliver();
    EXPECT_EQ(countChanges(2), 0);
    // A count of 0 would also fit a caret stuck on, so its being off is checked separately.
    EXPECT_FALSE(CaretDrawn());
}

} // namespace
} // namespace platform
