#pragma once

// What the event system delivers to the component that has the keyboard focus (EventSystem::Focus): committed
// text, the text an input method is composing (replaced by each composition event, gone at the commit), the
// editing keys, and the end of the focus, which a tap elsewhere, the back key or the component itself brings.

#include <string>

namespace platform {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, SelectAll, Copy, Cut, Paste };

class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnFocusGained() = 0;
    virtual void OnFocusLost() = 0;
    virtual void OnTextInput(const std::string& text) = 0;
    virtual void OnTextComposition(const std::string& text) = 0;
    virtual void OnEditKey(EditKey key) = 0;
};

} // namespace platform
