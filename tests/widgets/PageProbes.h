#pragma once

// What the page scene needs around its UIPages: a button that shows a page (in place of the current one, or over
// it), and a watcher that logs "<object> shown" and "<object> hidden" as its page object is activated and
// deactivated, so scripts can follow the page stack with `expect log`.

#include "app/ui/utils/UIPage.h"
#include "platform/log/Log.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"

class PageButton : public platform::Component {
public:
    void Visit(platform::Fields& f) override
    {
        f.Field("page", page);
        f.Field("over", over);
    }

protected:
    void Awake() override
    {
        if (auto* button = Owner().GetComponent<platform::Button>())
            button->onClick.AddListener([this] {
                if (page)
                    page->ShowThis(over);
            });
    }

private:
    CoreV2::UI::UIPage* page = nullptr;
    bool over = false;
};

class PageWatcher : public platform::Component {
protected:
    void OnEnable() override { platform::Log::Info(Owner().Name() + " shown"); }
    void OnDisable() override { platform::Log::Info(Owner().Name() + " hidden"); }
};
