/*
 * Checks the colour Recolour leaves on an image for a given transition value or carousel offset.
 * OnTransition takes the blend value itself, while Apply takes a signed offset at which 0 means
 * the centre. The image passed in is tinted directly unless its panel also carries a
 * ScrollSnapImage, in which case the tint lands on the image that item refers to.
 */
#include "app/ui/utils/Recolour.h"

#include "app/ui/items/ScrollSnapImage.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"

#include "support/ExpectColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace CoreV2::UI::Utils {
namespace {

// Sets the component fields named `name` to `component`, as the scene loader would from a path.
class ComponentField : public platform::Fields {
public:
    // The component is held by reference, so it has to outlive this visitor.
    ComponentField(std::string field, platform::Component& value) : name(std::move(field)), component(value) {}

protected:
    void OnComponent(std::string_view field, std::string_view,
                     std::function<bool(platform::Component*)> assign) override
    {
        if (field == name)
            assign(&component);
    }

private:
    std::string name;
    platform::Component& component;
};

TEST(Recolour, TintsFromTheTargetAtZeroToWhiteAtOneAlwaysOpaque)
{
    struct Case {
        platform::Color target;
        float value;
        platform::Color expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1}, 0.5f, {0.75f, 0.75f, 0.75f, 1}},
        {{0.2f, 0.4f, 0.6f, 0.3f}, 0, {0.2f, 0.4f, 0.6f, 1}},
        {{0.2f, 0.4f, 0.6f, 0.3f}, 1, {1, 1, 1, 1}},
        // Outside 0..1 the channels extrapolate.
        {{0.5f, 0.5f, 0.5f, 1}, -1, {0, 0, 0, 1}},
        {platform::Color::White(), 0.3f, {1, 1, 1, 1}},
    };
    platform::Engine engine;
    auto& panel = engine.CreateObject("Panel");
    auto& image = panel.AddComponent<platform::Image>();
    Recolour effect;
    for (const auto& c : cases) {
        // Starting from a translucent red in every round keeps the previous round's result from
        // passing for this one's, and shows that the opaque alpha is written by the effect.
        image.SetColor({0.9f, 0.1f, 0.1f, 0.2f});
        effect.targetColor = c.target;
        effect.OnTransition(image, c.value);
        ExpectColor(image.GetColor(), c.expected);
    }
}

TEST(Recolour, TheCarouselsDefaultMappingTintsTheCentreWhiteAndNeighboursTheTarget)
{
    platform::Engine engine;
    auto& image = engine.CreateObject("Panel").AddComponent<platform::Image>();
    Recolour effect;
    effect.targetColor = {0.4f, 0.4f, 0.4f, 1};
    effect.Apply(image, 0);
    ExpectColor(image.GetColor(), platform::Color::White());
    effect.Apply(image, -1);
    ExpectColor(image.GetColor(), {0.4f, 0.4f, 0.4f, 1});
    // Half a page away is half the tint: 0.4 + 0.5 * 0.6 = 0.7.
    effect.Apply(image, 0.5f);
    ExpectColor(image.GetColor(), {0.7f, 0.7f, 0.7f, 1});
}

TEST(Recolour, APanelWithAScrollSnapImageIsTintedThroughItsImage)
{
    const platform::Color untouched{0.9f, 0.1f, 0.1f, 0.2f};
    const platform::Color target{0.5f, 0.5f, 0.5f, 1};
    for (bool hasScrollSnapImage : {false, true}) {
        SCOPED_TRACE(hasScrollSnapImage ? "gallery panel" : "plain panel");
        platform::Engine engine;
        auto& panel = engine.CreateObject("Panel");
        auto& own = panel.AddComponent<platform::Image>();
        auto& screenshot = engine.CreateObject("Screenshot", &panel).AddComponent<platform::Image>();
        own.SetColor(untouched);
        screenshot.SetColor(untouched);
        if (hasScrollSnapImage) {
            auto& item = panel.AddComponent<Items::ScrollSnapImage>();
            ComponentField image("image", screenshot);
            // Visiting the item fills its "image" field with the screenshot, which has to happen
            // before the effect looks for it.
            item.Visit(image);
        }
        Recolour effect;
        effect.targetColor = target;
        effect.OnTransition(own, 0);
        ExpectColor(own.GetColor(), hasScrollSnapImage ? untouched : target);
        ExpectColor(screenshot.GetColor(), hasScrollSnapImage ? target : untouched);
    }
}

} // namespace
} // namespace CoreV2::UI::Utils
