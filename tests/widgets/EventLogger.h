#pragma once

// Writes what the widget scene's controls report into the log, so scripts can check it with `expect log`:
// "<object> clicked" for each listed button.

#include "platform/log/Log.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"

#include <vector>

class EventLogger : public platform::Component {
public:
    void Visit(platform::Fields& f) override { f.Field("buttons", buttons); }

protected:
    void Awake() override
    {
        for (platform::Button* button : buttons) {
            std::string name = button->Owner().Name();
            button->onClick.AddListener([name] { platform::Log::Info(name + " clicked"); });
        }
    }

private:
    std::vector<platform::Button*> buttons;
};
