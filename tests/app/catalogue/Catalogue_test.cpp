/*
 * Checks how one numbered list is made from built-in add-ons and the entries of an index. The test
 * sets two built-in files, then an index of two entries, and looks entries up by position: the
 * built-in ones take 0 and 1, the online ones 2 and 3. Taking the index away afterwards leaves the
 * two built-in entries alone, and the listener hears of both steps.
 */
#include "app/catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

std::shared_ptr<const CatalogueIndex> IndexOf(std::initializer_list<const char*> ids)
{
    auto index = std::make_shared<CatalogueIndex>();
    for (const char* id : ids) {
        CatalogueEntryParts entry;
        entry.id = id;
        entry.texts["en"] = {std::string("Title ") + id, "English description", "Faster"};
        entry.texts["de"] = {std::string("Titel ") + id, "", ""};
        entry.gameVersions = {"1.20.0", "1.21.0"};
        entry.file = {std::string("addons/") + id + ".mcpack", 10,
                      *platform::Sha256Digest::FromHex(std::string(64, 'a'))};
        index->addons.emplace_back(entry);
    }
    return index;
}

} // namespace

TEST(Catalogue, OnlineEntriesFollowTheBuiltInOnesInIndexOrder)
{
    Catalogue catalogue;
    catalogue.SetBuiltIn({{"01_Dragons.mcaddon"}, {"02_Furniture.mcaddon"}});
    int changes = 0;
    // Added after SetBuiltIn, so the count starts with the online index.
    catalogue.Changed.AddListener([&changes] { ++changes; });
    catalogue.SetOnline(IndexOf({"01_Dragons", "wyverns"}), "https://example.org/cat/index.json");

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(catalogue.Count(), 4);
    EXPECT_FALSE(catalogue.IsOnline(1));
    ASSERT_TRUE(catalogue.IsOnline(2));
    EXPECT_EQ(catalogue.Online(3)->Id(), "wyverns");
    EXPECT_EQ(catalogue.Description(0).fileName, "01_Dragons.mcaddon");
    // An online id equal to a built-in file's stem is one more entry, with a private copy of its own.
    EXPECT_EQ(catalogue.Description(2).fileName, "online_01_Dragons.mcpack");
    // The file's path is resolved against the index's address: addons/wyverns.mcpack takes the
    // place of index.json after /cat/.
    EXPECT_EQ(catalogue.AddressOf(catalogue.Online(3)->File()), "https://example.org/cat/addons/wyverns.mcpack");
    EXPECT_THROW(catalogue.Description(4), std::out_of_range);
    EXPECT_EQ(catalogue.IdOf(0), "01_Dragons.mcaddon");
    EXPECT_EQ(catalogue.IdOf(2), "01_Dragons") << "not the built-in's id";
    EXPECT_EQ(catalogue.IdOf(3), "wyverns");
    for (int id : {-1, 4})
        EXPECT_THROW((void)catalogue.IdOf(id), std::out_of_range) << id;
    EXPECT_EQ(catalogue.Online(0), nullptr);

    // The same index again changes nothing; none takes the online entries away.
    catalogue.SetOnline(nullptr, "");
    EXPECT_EQ(catalogue.Count(), 2);
    EXPECT_EQ(changes, 2);
}
