#include "app/ui/utils/LinkInText.h"

#include "platform/log/Log.h"
#include "platform/opener/ContentOpener.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"

#include <stdexcept>

namespace CoreV2::UI::Utils {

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
    std::string url = _text->LinkId(index);
    auto* opener = GetEngine().GetService<platform::ContentOpener>();
    if (!opener) {
        platform::Log::Error("No way to open links: the link " + url + " stays closed.");
        return;
    }
    // The opener refuses, and logs, anything but an http or https address.
    opener->OpenUrl(url);
}

} // namespace CoreV2::UI::Utils
