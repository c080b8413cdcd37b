/*
 * Feeds taps, typed text, composition and keys into a TextEditModel, then lays out the label,
 * caret and selection band from it. An edit changes the model or the composition first and then
 * goes through Edited, which restarts the blink while focused, calls Refresh and raises Changed
 * last. The composition stays outside the model and is spliced in at the caret by Refresh. The
 * scroll offset lasts from one Refresh to the next, and PlaceCaretAt needs it to map a tap to the
 * text.
 */
#include "platform/ui/TextField.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/textinput/Clipboard.h"
#include "platform/textinput/TextInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Left-anchored inside the text box at `x` units, `width` wide; the vertical placement stays the scene's.
void PlaceSideways(RectTransform& rect, float x, float width)
{
    rect.anchorMin.x = 0;
    rect.anchorMax.x = 0;
    rect.pivot.x = 0;
    rect.anchoredPosition.x = x;
    rect.sizeDelta.x = width;
}

} // namespace

void TextField::Visit(Fields& f)
{
    f.Required("label", label);
    f.Field("placeholder", placeholder);
    f.Field("caret", caret);
    f.Field("selection", selection);
    f.Field("clearButton", clearButton);
    f.Field("maxLength", maxLength);
    f.InjectRequired("events", events);
    f.InjectRequired("textInput", textInput);
    // Optional: without it nothing is pasted, copied or cut.
    f.Inject("clipboard", clipboard);
}

void TextField::CheckNeeds(const Needs& need) const
{
    need.OnSameObject<Graphic>(*this);
    need.Require(maxLength >= 0, "maxLength", "a count of characters, 0 for no limit");
    // Refresh and PlaceCaretAt rely on this parent being there.
    need.Require(label->Rect() && label->Rect()->ParentRect(), "label", "a Label inside the field's text box");
}

void TextField::Awake()
{
    // A negative count would turn into a huge size_t, so it becomes 0, no limit.
    model.SetMaxLength(static_cast<size_t>(std::max(0, maxLength)));
    if (clearButton) {
        clearButtonAlive = Weak<Button>(clearButton);
        clearListener = clearButton->onClick.AddListener([this] {
            composition.clear();
            Edited(model.SetText(""));
        });
    }
    Refresh();
}

void TextField::OnDisable()
{
    if (IsFocused())
        events->EndFocus();
}

void TextField::OnDestroy()
{
    if (IsFocused())
        events->EndFocus();
    // The listener captures this, so it must not outlive the field; the weak handle yields null
    // when the button was destroyed first.
    if (Button* button = clearButtonAlive.Get())
        button->onClick.RemoveListener(clearListener);
}

bool TextField::IsFocused() const { return events && events->Focused() == this; }

void TextField::SetText(const std::string& value)
{
    composition.clear();
    Edited(model.SetText(value));
}

void TextField::OnPointerClick(const PointerEventData& data)
{
    events->Focus(*this);
    // During a composition the caret stays put: the composed text is shown there, and PlaceCaretAt
    // measures the text without it.
    if (composition.empty())
        PlaceCaretAt(data.position.x);
    Edited(false);
}

void TextField::OnFocusGained()
{
    if (auto* rect = Owner().GetComponent<RectTransform>())
        textInput->Start(rect->WorldRect());
    Edited(false);
}

void TextField::OnFocusLost()
{
    // An input method drops what it composed when its input ends.
    composition.clear();
    textInput->Stop();
    blinking.Stop();
    // Keeps the caret hidden in Refresh even if IsFocused still holds during this call.
    caretShown = false;
    Refresh();
}

void TextField::OnTextInput(const std::string& text)
{
    composition.clear();
    Edited(model.Insert(text));
}

void TextField::OnTextComposition(const std::string& text)
{
    // An empty text ends the composition, which gives the keys back to OnEditKey.
    composition = TextEditModel::Clean(text);
    Edited(false);
}

void TextField::OnEditKey(EditKey key)
{
    // While it composes, the input method has the keys.
    if (!composition.empty())
        return;
    bool changed = false;
    switch (key) {
    case EditKey::Backspace: changed = model.Backspace(); break;
    case EditKey::Delete: changed = model.Delete(); break;
    case EditKey::Left: model.Left(); break;
    case EditKey::Right: model.Right(); break;
    case EditKey::Home: model.Home(); break;
    case EditKey::End: model.End(); break;
    case EditKey::SelectAll: model.SelectAll(); break;
    case EditKey::Copy:
    case EditKey::Cut:
        if (clipboard && model.HasSelection()) {
            clipboard->SetText(model.SelectedText());
            // With a selection Backspace removes just that, so a cut takes no extra character; a
            // copy leaves changed false.
            changed = key == EditKey::Cut && model.Backspace();
        }
        break;
    case EditKey::Paste:
        if (clipboard)
            changed = model.Insert(clipboard->Text());
        break;
    }
    Edited(changed);
}

void TextField::Edited(bool changed)
{
    if (IsFocused()) {
        // Solid while the person types or moves it, blinking once they stop.
        caretShown = true;
        // The new job waits its full half second before the first flip, so keys 0.3 s apart keep
        // the caret lit.
        blinking.Stop();
        blinking = StartJob(Blink());
    }
    // Shown before it is reported: a listener may call SetText and re-enter here, and nothing runs
    // afterwards that would draw older text.
    Refresh();
    if (changed)
        Changed.Invoke(model.Text());
}

Job TextField::Blink()
{
    while (true) {
        co_await Wait::Seconds(BlinkSeconds);
        caretShown = !caretShown;
        if (caret)
            caret->SetEnabled(caretShown);
    }
}

void TextField::Refresh()
{
    std::string shown = model.Text();
    shown.insert(model.Caret(), composition);
    label->SetText(shown);
    if (placeholder)
        placeholder->Owner().SetActive(shown.empty());
    // Composed text hides the placeholder but does not bring up the clear button, which goes by
    // the committed text.
    if (clearButton)
        clearButton->Owner().SetActive(!model.Text().empty());

    RectTransform* box = label->Rect()->ParentRect();
    float boxWidth = box->Size().x;
    float caretWidth = caret && caret->Rect() ? caret->Rect()->Size().x : 0;
    std::string_view all = shown;
    float caretX = label->LineWidth(all.substr(0, model.Caret() + composition.size()));
    float textWidth = label->LineWidth(all);
    // Scrolls just far enough: with a box of 100, a caret 2 wide and caretX 150, scroll goes from
    // 0 to 52 and the caret ends at the box's right edge.
    if (caretX - scroll > boxWidth - caretWidth)
        scroll = caretX - boxWidth + caretWidth;
    if (caretX < scroll)
        scroll = caretX;
    // Gives back scroll that a shortened text no longer needs: a text of 120, a caret of 2 and a
    // box of 100 allow at most 22. The inner max keeps the upper bound at 0 or more, as std::clamp
    // needs it not below the lower one.
    scroll = std::clamp(scroll, 0.0f, std::max(0.0f, textWidth + caretWidth - boxWidth));

    PlaceSideways(*label->Rect(), -scroll, std::max(boxWidth, textWidth + caretWidth));
    if (caret && caret->Rect()) {
        PlaceSideways(*caret->Rect(), caretX - scroll, caretWidth);
        caret->SetEnabled(IsFocused() && caretShown);
    }
    if (selection && selection->Rect()) {
        float from = label->LineWidth(all.substr(0, model.SelectionStart()));
        float to = label->LineWidth(all.substr(0, model.SelectionEnd()));
        PlaceSideways(*selection->Rect(), from - scroll, to - from);
        selection->SetEnabled(IsFocused() && model.HasSelection());
    }
}

void TextField::PlaceCaretAt(float screenX)
{
    RectTransform* box = label->Rect()->ParentRect();
    // From screen to text units: a box at 40, scale 2, scroll 10 and a tap at 100 give 30 + 10 =
    // 40.
    float x = (screenX - box->WorldRect().x) / box->ScaleFactor() + scroll;
    const std::string& text = model.Text();
    size_t best = 0;
    float bestDistance = std::fabs(x);
    for (size_t at = 0; at < text.size();) {
        at = TextEditModel::NextBoundary(text, at);
        float distance = std::fabs(label->LineWidth(std::string_view(text).substr(0, at)) - x);
        // Strictly nearer, so a tap midway between two boundaries takes the earlier one.
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
    }
    model.PlaceCaret(best);
}

} // namespace platform
