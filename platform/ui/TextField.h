#pragma once

// A one-line text field. A tap gives it the focus (the caret goes where the tap landed) and asks the platform's
// text input for text over its rectangle, which on a phone raises the on-screen keyboard; a tap elsewhere or the
// back key ends the focus, and the back key does nothing else then. Typed and pasted text, an input method's
// composition (shown at the caret until it is committed), backspace, delete, the cursor keys and select-all edit
// it as TextEditModel.h says. The text shows literally, scrolled sideways to keep the caret in its box (the
// label's parent, which should clip); the caret blinks only while the field has the focus, changing twice a second.
// A selection (select-all) is drawn as a band behind the text. The field places its label, caret and band
// sideways itself; their heights are the scene's. The placeholder shows while the text is empty, the clear button while it is not. Changed reports every change
// of the text, whether typed, cleared or set by code, and nothing else. UI thread only.

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/jobs/Scheduler.h"
#include "platform/runtime/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/TextEditModel.h"
#include "platform/ui/TextInputHandler.h"

#include <cstdint>
#include <string>

namespace platform {

class Button;
class Clipboard;
class EventSystem;
class Graphic;
class Label;
class LocalizedLabel;
class TextInput;

class TextField : public Component, public IPointerClickHandler, public ITextInputHandler {
public:
    void Visit(Fields& f) override;
    void CheckNeeds(const Needs& need) const override;

    Event<const std::string&> Changed;

    const std::string& Text() const { return model.Text(); }
    // Cleaned and cut to the longest text as typing is; the caret goes to the end.
    void SetText(const std::string& value);
    bool IsFocused() const;
    // What an input method is composing now, shown at the caret but not part of Text.
    const std::string& Composition() const { return composition; }
    const TextEditModel& Model() const { return model; }

    void OnPointerClick(const PointerEventData& data) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnTextInput(const std::string& text) override;
    void OnTextComposition(const std::string& text) override;
    void OnEditKey(EditKey key) override;

    static constexpr double BlinkSeconds = 0.5;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // After an edit: shows it, and reports it when the text changed.
    void Edited(bool changed);
    void Refresh();
    void PlaceCaretAt(float screenX);
    Job Blink();

    Label* label = nullptr;
    LocalizedLabel* placeholder = nullptr;
    Graphic* caret = nullptr;
    Graphic* selection = nullptr;
    Button* clearButton = nullptr;
    Weak<Button> clearButtonAlive;
    int maxLength = 0;
    EventSystem* events = nullptr;
    TextInput* textInput = nullptr;
    Clipboard* clipboard = nullptr;

    TextEditModel model;
    std::string composition;
    // How far the text is scrolled left, in canvas units, to keep the caret in the box.
    float scroll = 0;
    bool caretShown = false;
    JobHandle blinking;
    std::uint64_t clearListener = 0;
};

} // namespace platform
