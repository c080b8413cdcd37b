#include "app/mods/ModDescriptionsSO.h"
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

class ModDescriptionsSOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto registry = std::make_shared<platform::ComponentRegistry>();
        registry->Register<ModDescriptionsSO>("ModDescriptionsSO");
        assets.Write("scene.json", R"({"objects": [{"name": "Catalogue", "components": [{
            "type": "ModDescriptionsSO",
            "data": [{"fileName": "01_Dragons.mcaddon"}, {"fileName": "02_Cars.mcaddon"},
                     {"fileName": "03_Ocean.mcaddon"}],
            "subMods": [{"fileName": "S1_Armor.mcaddon"}, {"fileName": "S2_Banners.mcaddon"}]}]}]})");
        platform::SceneLoader loader(engine, registry, assets.Path());
        auto loaded = loader.LoadScene("scene.json", roots);
        ASSERT_TRUE(loaded) << loaded.GetError().Message();
        catalogue = roots.at(0)->GetComponent<ModDescriptionsSO>();
        ASSERT_NE(catalogue, nullptr);
    }

    TempDir assets;
    platform::Engine engine;
    std::vector<std::unique_ptr<platform::GameObject>> roots;
    ModDescriptionsSO* catalogue = nullptr;
};

struct LookupCase {
    int id;
    // The entry's file name, or the exception line the handler logs.
    const char* result;
};

// What one look-up gives: the file name, or what the handler that called it logged.
template <class Lookup>
std::string Outcome(Lookup lookup)
{
    LogCapture log;
    std::string fileName;
    platform::RunGuarded([&] { fileName = lookup().fileName; });
    auto lines = log.Lines();
    return lines.empty() ? fileName : lines.size() == 1 ? lines[0] : "several lines";
}

} // namespace

TEST_F(ModDescriptionsSOTest, GetByIDReturnsThePositionOrThrowsOutOfRange)
{
    const LookupCase cases[] = {
        {0, "01_Dragons.mcaddon"},
        {1, "02_Cars.mcaddon"},
        {2, "03_Ocean.mcaddon"},
        {3, "[exception] Mod id 3 is out of range: the catalogue has 3 mods."},
        {-1, "[exception] Mod id -1 is out of range: the catalogue has 3 mods."},
        {INT_MAX, "[exception] Mod id 2147483647 is out of range: the catalogue has 3 mods."},
        {INT_MIN, "[exception] Mod id -2147483648 is out of range: the catalogue has 3 mods."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { return catalogue->GetByID(c.id); }), c.result) << c.id;
    EXPECT_THROW((void)catalogue->GetByID(3), std::out_of_range);
}

TEST_F(ModDescriptionsSOTest, GetSubModByIDUsesItsOwnListAndIndex)
{
    const LookupCase cases[] = {
        {0, "S1_Armor.mcaddon"},
        {1, "S2_Banners.mcaddon"},
        {2, "[exception] Sub-mod id 2 is out of range: the catalogue has 2 sub-mods."},
        {-1, "[exception] Sub-mod id -1 is out of range: the catalogue has 2 sub-mods."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { return catalogue->GetSubModByID(c.id); }), c.result) << c.id;
    EXPECT_THROW((void)catalogue->GetSubModByID(2), std::out_of_range);
}

TEST_F(ModDescriptionsSOTest, LookUpsShareTheStoredEntries)
{
    EXPECT_EQ(&catalogue->GetByID(1), &catalogue->Data()[1]);
    EXPECT_EQ(&catalogue->GetSubModByID(0), &catalogue->SubMods()[0]);
}

TEST(ModDescriptionsSO, EmptyCatalogueRefusesEveryId)
{
    ModDescriptionsSO empty;
    LogCapture log;
    platform::RunGuarded([&] { (void)empty.GetByID(0); });
    platform::RunGuarded([&] { (void)empty.GetSubModByID(0); });
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[exception] Mod id 0 is out of range: the catalogue has 0 mods.",
                               "[exception] Sub-mod id 0 is out of range: the catalogue has 0 sub-mods.",
                           }));
}
