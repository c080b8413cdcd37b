/*
 * Checks that a snap carousel hands its effects the signed distance of each item from the centred
 * one, measured in items. One test builds the carousel in code and attaches a recording effect
 * with AddEffect; the other loads a JSON scene in which the carousel names the object that carries
 * the effect. In both the values arrive while RunFrame runs, so the record is read only after a
 * frame.
 */
#include "platform/ui/SnapEffectCarousel.h"

#include "platform/scene/SceneLoader.h"
#include "platform/ui/ItemEffectBase.h"
#include "support/TempDir.h"
#include "tests/platform/ui/CarouselScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace platform {
namespace {

using testing::CarouselScene;
using ::testing::FloatNear;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

constexpr double Frame = CarouselScene::Frame;

// Keeps the last displacement it was handed for each item, by the item's name.
class DisplacementProbe : public ItemEffectBase {
public:
    // Overwrites by name, so items sharing a name would merge into one entry, and an entry stays
    // until the map is cleared.
    void OnItemUpdated(RectTransform& item, float displacement) override { seen[item.Owner().Name()] = displacement; }
    std::map<std::string, float> seen;
};

class SnapEffectCarouselTest : public ::testing::Test, public CarouselScene {};

TEST_F(SnapEffectCarouselTest, HandsEachItemItsSignedDisplacementEveryFrame)
{
    // With panel 1 of three as the start, the displacement is the index minus one: -1, 0 and 1.
    auto& carousel = MakeCarousel<SnapEffectCarousel>(
        3, std::function<void(SnapEffectCarousel&)>([](SnapEffectCarousel& s) { s.startingPanel = 1; }));
    auto& probe = engine.CreateObject("Effects").AddComponent<DisplacementProbe>();
    carousel.AddEffect(probe);
    engine.RunFrame(Frame);
    EXPECT_THAT(probe.seen, UnorderedElementsAre(Pair("Panel0", -1), Pair("Panel1", 0), Pair("Panel2", 1)));

    // A quarter of an item to the left.
    Press(-Width / 4);
    // The shift applies to the whole row alike: Panel2 goes from 1 to 1 - 0.25 = 0.75.
    engine.RunFrame(Frame);
    EXPECT_THAT(probe.seen,
                UnorderedElementsAre(Pair("Panel0", FloatNear(-1.25f, 1e-4)), Pair("Panel1", FloatNear(-0.25f, 1e-4)),
                                     Pair("Panel2", FloatNear(0.75f, 1e-4))));

    probe.SetEnabled(false);
    // Without the clear, entries from the earlier frames would hide whether the disabled effect
    // was still called.
    probe.seen.clear();
    engine.RunFrame(Frame);
    EXPECT_TRUE(probe.seen.empty());
}

TEST(SnapEffectCarousel, UsesTheEffectsListedInTheScene)
{
    TempDir assets;
    assets.Write("scene.json", R"({"objects": [{"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [
            {"name": "Effects", "components": [{"type": "DisplacementProbe"}]},
            {"name": "Viewport", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [0, 0]},
                {"type": "SnapEffectCarousel", "content": "Canvas/Viewport/Content", "startingPanel": 1,
                    "effects": ["Canvas/Effects"]}],
             "children": [{"name": "Content", "components": [{"type": "RectTransform"}],
                 "children": [{"name": "A", "components": [{"type": "RectTransform"}]},
                              {"name": "B", "components": [{"type": "RectTransform"}]}]}]}]}]})");
    auto registry = std::make_shared<ComponentRegistry>();
    RegisterPlatformComponents(*registry);
    // The scene refers to the probe by this string, so it has to be registered before the scene is
    // loaded.
    registry->Register<DisplacementProbe>("DisplacementProbe");
    Screen::Set(540, 960, {0, 0, 540, 960});
    Engine engine;
    SceneLoader loader(engine, registry, assets.Path());
    std::vector<std::unique_ptr<GameObject>> roots;
    auto loaded = loader.LoadScene("scene.json", roots);
    ASSERT_TRUE(loaded) << loaded.GetError().Message();
    // Ownership of the objects passes to the engine here, which is why the probe is looked up
    // through the engine below.
    engine.StartScene(std::move(roots));
    engine.RunFrame(Frame);

    auto* probe = engine.Find("Canvas/Effects")->GetComponent<DisplacementProbe>();
    EXPECT_THAT(probe->seen, UnorderedElementsAre(Pair("A", -1), Pair("B", 0)));
}

} // namespace
} // namespace platform
