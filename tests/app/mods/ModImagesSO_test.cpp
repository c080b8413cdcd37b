#include "app/mods/ModImagesSO.h"
#include "platform/base/Guarded.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class ModImagesSOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto registry = std::make_shared<platform::ComponentRegistry>();
        registry->Register<ModImagesSO>("ModImagesSO");
        assets.Write("scene.json", R"({"objects": [
            {"name": "Empty", "components": [{"type": "ModImagesSO"}]},
            {"name": "Three", "components": [{"type": "ModImagesSO", "data": [
                {"sprite": "images/mods/a_1.png"},
                {"sprite": {"file": "images/mods/a_2.png", "rect": [0, 0, 228, 133]}},
                {"sprite": "images/mods/a_3.png"}]}]}]})");
        platform::SceneLoader loader(engine, registry, assets.Path());
        auto loaded = loader.LoadScene("scene.json", roots);
        ASSERT_TRUE(loaded) << loaded.GetError().Message();
        empty = roots.at(0)->GetComponent<ModImagesSO>();
        three = roots.at(1)->GetComponent<ModImagesSO>();
        ASSERT_TRUE(empty && three);
    }

    TempDir assets;
    platform::Engine engine;
    std::vector<std::unique_ptr<platform::GameObject>> roots;
    ModImagesSO* empty = nullptr;
    ModImagesSO* three = nullptr;
};

// The sprite's file, or the exception line the handler logs.
std::string Outcome(const ModImagesSO& images, int id)
{
    LogCapture log;
    std::string file;
    platform::RunGuarded([&] { file = images.GetByID(id).file; });
    auto lines = log.Lines();
    return lines.empty() ? file : lines.size() == 1 ? lines[0] : "several lines";
}

} // namespace

TEST_F(ModImagesSOTest, CountIsTheNumberOfSprites)
{
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(three->Count(), 3);
}

TEST_F(ModImagesSOTest, GetByIDReturnsTheSpriteInGalleryOrderOrThrowsOutOfRange)
{
    struct Case {
        const ModImagesSO* images;
        int id;
        const char* result;
    };
    const Case cases[] = {
        {three, 0, "images/mods/a_1.png"},
        {three, 1, "images/mods/a_2.png"},
        {three, 2, "images/mods/a_3.png"},
        {three, 3, "[exception] Image id 3 is out of range: the image set has 3 images."},
        {three, -1, "[exception] Image id -1 is out of range: the image set has 3 images."},
        {three, INT_MIN, "[exception] Image id -2147483648 is out of range: the image set has 3 images."},
        {empty, 0, "[exception] Image id 0 is out of range: the image set has 0 images."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome(*c.images, c.id), c.result) << c.images->Owner().Name() << " " << c.id;
    EXPECT_THROW((void)three->GetByID(3), std::out_of_range);
}

TEST_F(ModImagesSOTest, SpritesKeepTheirRectangle)
{
    EXPECT_FALSE(three->GetByID(0).rect);
    ASSERT_TRUE(three->GetByID(1).rect);
    EXPECT_EQ(three->GetByID(1).rect->width, 228);
}
