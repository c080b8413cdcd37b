/*
 * Puts a dot together by hand and taps its button: the overlay must show with or without a
 * listener, and the id must reach the listener once one is set. The item gets its overlay through
 * the field visitor, so Visit has to run before the first tap.
 */
#include "app/ui/items/PaginItem.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CoreV2::UI::Items::PaginItem;

// A dot as its template makes it: the button on its own object, the overlay a child, hidden until selected.
struct Dot {
    Dot()
    {
        auto& dot = engine.CreateObject("Dot");
        button = &dot.AddComponent<platform::Button>();
        overlay = &engine.CreateObject("Overlay", &dot);
        overlay->SetActive(false);
        // Hands over the overlay under its field name and leaves object fields of other names
        // untouched.
        struct Overlay : platform::Fields {
            platform::GameObject* object;
            void OnObject(std::string_view name, platform::GameObject*& value) override
            {
                if (name == "overlayGo")
                    value = object;
            }
        } fields;
        fields.object = overlay;
        item = &dot.AddComponent<PaginItem>();
        item->Visit(fields);
    }

    platform::Engine engine;
    platform::Button* button = nullptr;
    platform::GameObject* overlay = nullptr;
    PaginItem* item = nullptr;
};

TEST(PaginItem, ATapShowsTheOverlayAndReportsTheIdOnlyToAListener)
{
    Dot dot;
    dot.item->SetId(3);
    // No listener is set yet, so this tap goes unreported and the list below holds a single 3.
    dot.button->Press();
    EXPECT_TRUE(dot.overlay->ActiveSelf());

    std::vector<int> reported;
    dot.item->OnItemClick = [&](int id) { reported.push_back(id); };
    // Hides the overlay again, so the next tap has to show it anew.
    dot.item->SetSelected(false);
    EXPECT_FALSE(dot.overlay->ActiveSelf());
    dot.button->Press();
    EXPECT_TRUE(dot.overlay->ActiveSelf());
    EXPECT_EQ(reported, std::vector<int>{3});
}

} // namespace
