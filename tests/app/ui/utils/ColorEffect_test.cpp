/*
 * Checks how ColorEffect tints an item's graphics by their distance from the centre. Every
 * channel, alpha included, follows 1 + (target - 1) * |displacement|, with no stop at a distance
 * of one. The tests call OnItemUpdated directly on a small object tree, so no frame has to run.
 */
#include "app/ui/utils/ColorEffect.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include "support/ExpectColor.h"

#include <gtest/gtest.h>

namespace CoreV2::UI::Utils {
namespace {

// An item with a graphic of its own and a label child, both replaced whatever colour they had.
struct Item {
    explicit Item(platform::Engine& engine)
        : object(engine.CreateObject("Item")), rect(object.AddComponent<platform::RectTransform>()),
          image(object.AddComponent<platform::Image>())
    {
        text = &engine.CreateObject("Label", &object).AddComponent<platform::Label>();
    }
    platform::GameObject& object;
    platform::RectTransform& rect;
    platform::Image& image;
    platform::Label* text = nullptr;
};

TEST(ColorEffect, BlendsEveryGraphicFromWhiteAtTheCentreToTheTargetOneItemAway)
{
    struct Case {
        platform::Color target;
        float displacement;
        platform::Color expected;
    };
    // In the second case green is 1 + (0 - 1) * 0.5 = 0.5 and alpha is 1 + (0.5 - 1) * 0.5 = 0.75.
    // At distance 2 a channel of 0.5 gives 1 - 0.5 * 2 = 0.
    const Case cases[] = {
        {{1, 0, 0, 0.5f}, 0, {1, 1, 1, 1}},
        {{1, 0, 0, 0.5f}, 0.5f, {1, 0.5f, 0.5f, 0.75f}},
        {{1, 0, 0, 0.5f}, -1, {1, 0, 0, 0.5f}},
        // Further out the channels go past the target.
        {{0.5f, 0.5f, 0.5f, 1}, 2, {0, 0, 0, 1}},
        // The default target keeps every item white.
        {platform::Color::White(), 0.7f, {1, 1, 1, 1}},
    };
    platform::Engine engine;
    Item item(engine);
    ColorEffect effect;
    for (const auto& c : cases) {
        // Both graphics get fresh, differing colours in each pass, so a result cannot be left over
        // from the case before or depend on the old colour.
        item.image.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
        item.text->SetColor({0.3f, 0.2f, 0.1f, 0.9f});
        effect.targetColor = c.target;
        effect.OnItemUpdated(item.rect, c.displacement);
        ExpectColor(item.image.GetColor(), c.expected);
        ExpectColor(item.text->GetColor(), c.expected);
    }
}

TEST(ColorEffect, LeavesInactiveGraphicsAsTheyAre)
{
    platform::Engine engine;
    Item item(engine);
    // Child 0 is the label's object. The image sits on the item itself, which stays active, so it
    // still takes the target colour.
    item.object.Child(0).SetActive(false);
    item.text->SetColor({0.3f, 0.2f, 0.1f, 0.9f});
    ColorEffect effect;
    effect.targetColor = {0, 0, 0, 1};
    effect.OnItemUpdated(item.rect, 1);
    ExpectColor(item.image.GetColor(), {0, 0, 0, 1});
    ExpectColor(item.text->GetColor(), {0.3f, 0.2f, 0.1f, 0.9f});
}

} // namespace
} // namespace CoreV2::UI::Utils
