#include "platform/textinput/TextInput.h"

#include <utility>

namespace platform {

void TextInput::Start(const Rect& value)
{
    active = true;
    area = value;
    if (form.start)
        form.start(area);
}

void TextInput::Stop()
{
    if (!active)
        return;
    active = false;
    if (form.stop)
        form.stop();
}

bool TextInput::ScreenKeyboardShown() const { return active && form.keyboardShown && form.keyboardShown(); }

void TextInput::SetWindowForm(Form value)
{
    if (active && form.stop)
        form.stop();
    form = std::move(value);
    if (active && form.start)
        form.start(area);
}

} // namespace platform
