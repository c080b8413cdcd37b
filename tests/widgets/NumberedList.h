#pragma once

// Fills the recycling list scene's list with `count` generated entries: entry i is named "Entry<i>" and shows
// "Entry i"; a click on it logs "Entry<i> clicked", for whichever entry its item shows by then.

#include "platform/log/Log.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecyclingList.h"

#include <set>
#include <string>

class NumberedList : public platform::Component {
public:
    void Visit(platform::Fields& f) override
    {
        f.Field("list", list);
        f.Field("count", count);
    }

protected:
    void Start() override
    {
        list->SetBinder(
            [this](platform::GameObject& item, size_t index) {
                item.Find("Caption")->GetComponent<platform::Label>()->SetText("Entry " + std::to_string(index));
                if (listened.insert(&item).second)
                    item.GetComponent<platform::Button>()->onClick.AddListener(
                        [&item] { platform::Log::Info(item.Name() + " clicked"); });
            },
            [](size_t index) { return "Entry" + std::to_string(index); });
        list->SetCount(static_cast<size_t>(count), platform::RecyclingList::Position::Top);
    }

private:
    platform::RecyclingList* list = nullptr;
    int count = 0;
    // Items made by the list live as long as it does: each gets one listener.
    std::set<platform::GameObject*> listened;
};
