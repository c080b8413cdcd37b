#include "app/ui/utils/LinkInText.h"

#include "app/ui/utils/LinkOpening.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/opener/ContentOpener.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"

#include <stdexcept>

namespace CoreV2::UI::Utils {

void LinkInText::Visit(platform::Fields& f)
{
    f.Inject("windowsManager", windowsManager);
    // Optional: without it a tapped link logs that it cannot open (see OpenLink).
    f.Inject("opener", opener);
}

void LinkInText::Awake()
{
    _text = Owner().GetComponent<platform::Label>();
    if (!_text)
        throw std::logic_error("The link handler on " + Owner().Path() + " needs a label on the same object.");
}

void LinkInText::OnPointerClick(const platform::PointerEventData& eventData)
{
    int index = _text->LinkAt(eventData.position);
    if (index == -1)
        return;
    // The opener refuses, and logs, anything but an http or https address.
    OpenLink(*this, opener, windowsManager, _text->LinkId(index));
}

} // namespace CoreV2::UI::Utils
