// modshelf-publish run as a publisher runs it, on add-ons the app ships, and its output read back with the app's
// own store, index and download check.

#include "app/catalogue/CatalogueStore.h"
#include "app/catalogue/DownloadCheck.h"
#include "platform/render/ImageLibrary.h"

#include "support/Minisign.h"
#include "support/RunProgram.h"
#include "support/Strings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

namespace fs = std::filesystem;

const fs::path Assets = MODSHELF_ASSETS_DIR;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

ToolRun Publish(const TempDir& logs, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), MODSHELF_PUBLISH);
    fs::path out = logs.Path() / "stdout", err = logs.Path() / "stderr";
    ToolRun run;
    run.status = RunProgram(std::move(arguments), out, err);
    run.out = minisign::Read(out);
    run.err = minisign::Read(err);
    return run;
}

class PublishTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_MINISIGN();
        key = minisign::MakeKeyPair(keys.Path(), "catalogue");
        fs::copy_file(Assets / "addons/01_Dragons.mcaddon", in.Path() / "dragons.mcaddon");
        fs::copy_file(Assets / "images/mods/01_Dragons_1.png", in.Path() / "dragons_1.png");
        fs::copy_file(Assets / "images/mods/01_Dragons_2.png", in.Path() / "dragons_2.png");
        in.Write("dragons.txt", "author: Modshelf Studio\n"
                                "tags: creatures, fantasy\n"
                                "updated: 2024-05-01T12:00:00Z\n"
                                "title.en: Dragons\n"
                                "title.de: Drachen\n"
                                "description.en: Tame and ride three kinds of dragons.\n"
                                "changes.en: Faster flight.\n"
                                "screenshots: dragons_1.png, dragons_2.png\n");
        // Everything else from its manifests: the title, the version, the game version and the icon.
        fs::copy_file(Assets / "addons/04_Castle_Builder.mcaddon", in.Path() / "castle.mcaddon");
        in.Write("castle.txt", "author: Modshelf Studio\nupdated: 2024-04-01T00:00:00Z\n");
    }

    ToolRun PublishTo(const fs::path& folder, std::vector<std::string> more = {})
    {
        std::vector<std::string> arguments = {"--in",          in.Path().string(), "--out",
                                              folder.string(), "--sign",           key.secretFile.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Publish(logs, arguments);
    }

    std::shared_ptr<const CatalogueIndex> Accepted(const fs::path& folder) const
    {
        auto publicKey = platform::MinisignPublicKey::Parse(key.PublicText());
        EXPECT_TRUE(publicKey);
        CatalogueStore store(data.Path() / "catalogue", publicKey.Value());
        auto accepted =
            store.Accept(minisign::Read(folder / "index.json"), minisign::Read(folder / "index.json.minisig"));
        EXPECT_TRUE(accepted) << accepted.GetError().Message();
        return store.Held();
    }

    TempDir keys, in, out, logs, data;
    minisign::KeyPair key;
};

int WidthOf(const fs::path& picture)
{
    const platform::ImageLibrary* images = platform::OpenImageLibrary();
    SDL_Surface* loaded = images ? images->Load(picture.c_str()) : nullptr;
    int width = loaded ? loaded->w : -1;
    if (loaded)
        SDL_FreeSurface(loaded);
    return width;
}

TEST_F(PublishTool, ItsSignedIndexIsAcceptedByTheAppAndEveryFileMatchesIt)
{
    ToolRun run = PublishTo(out.Path(), {"--sequence", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto index = Accepted(out.Path());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->sequence, 7u);
    ASSERT_EQ(index->addons.size(), 2u);

    const CatalogueEntry& castle = index->addons[0];
    EXPECT_EQ(castle.Id(), "castle");
    // Its packs name themselves by keys of their language files: each locale's text from its own file.
    EXPECT_EQ(castle.TextsFor("en").title, "Castle Builder Behaviour Pack");
    EXPECT_EQ(castle.TextsFor("de").title, "Burgenbauer – Verhaltenspaket");
    const std::string portuguese = castle.TextsFor("pt-BR").description;
    EXPECT_TRUE(portuguese.starts_with("Adiciona pedra de castelo")) << portuguese;
    EXPECT_EQ(castle.Version(), "1.0.0");
    EXPECT_EQ(Strings(castle.GameVersions()), std::vector<std::string>{"1.20.0"});
    EXPECT_TRUE(castle.Screenshots().empty());

    const CatalogueEntry& dragons = index->addons[1];
    // What the sheet gives wins; what it leaves out comes from the packs' language files.
    EXPECT_EQ(dragons.TextsFor("de").title, "Drachen");
    const std::string german = dragons.TextsFor("de").description;
    EXPECT_TRUE(german.starts_with("Fügt Drachen in drei Farben hinzu")) << german;
    EXPECT_EQ(dragons.TextsFor("en").description, "Tame and ride three kinds of dragons.");
    EXPECT_EQ(dragons.TextsFor("ru").title, "Драконы: пакет поведения");
    EXPECT_EQ(dragons.TextsFor("de").changes, "Faster flight.");
    EXPECT_EQ(Strings(dragons.Tags()), (std::vector<std::string>{"creatures", "fantasy"}));
    ASSERT_EQ(dragons.Screenshots().size(), 2u);
    EXPECT_EQ(minisign::Read(out.Path() / dragons.Screenshots()[1].url),
              minisign::Read(Assets / "images/mods/01_Dragons_2.png"));
    EXPECT_EQ(minisign::Read(out.Path() / dragons.File().url), minisign::Read(Assets / "addons/01_Dragons.mcaddon"));
    EXPECT_EQ(WidthOf(out.Path() / dragons.Thumbnail().url), 256);
    // The pack icon, smaller than a thumbnail, is only made a PNG of its own size.
    EXPECT_GT(WidthOf(out.Path() / castle.Thumbnail().url), 0);

    for (const CatalogueEntry& entry : index->addons) {
        std::vector<CatalogueFile> files(entry.Screenshots().begin(), entry.Screenshots().end());
        files.push_back(entry.File());
        files.push_back(entry.Thumbnail());
        for (const CatalogueFile& file : files) {
            SCOPED_TRACE(file.url);
            platform::Status matches = DownloadCheck::File(file, out.Path() / file.url);
            EXPECT_TRUE(matches) << matches.GetError().Message();
        }
    }
    // The copy a server sends gzipped as it is decodes to the very bytes the signature covers.
    fs::path decoded = logs.Path() / "decoded";
    ASSERT_EQ(RunProgram({"gzip", "-dc", (out.Path() / "index.json.gz").string()}, decoded), 0);
    EXPECT_TRUE(minisign::Read(decoded) == minisign::Read(out.Path() / "index.json"));
}

TEST_F(PublishTool, TheSameInputsAndSequenceGiveTheSameFolder)
{
    TempDir second;
    ASSERT_EQ(PublishTo(out.Path(), {"--sequence", "7"}).status, 0);
    ASSERT_EQ(PublishTo(second.Path(), {"--sequence", "7"}).status, 0);
    for (const auto& item : fs::recursive_directory_iterator(out.Path())) {
        if (!item.is_regular_file())
            continue;
        SCOPED_TRACE(item.path().string());
        EXPECT_EQ(minisign::Read(item.path()), minisign::Read(second.Path() / fs::relative(item.path(), out.Path())));
    }
}

TEST_F(PublishTool, WithoutASequenceTheNextIndexCountsOnFromThePublishedOne)
{
    ASSERT_EQ(PublishTo(out.Path(), {"--sequence", "7"}).status, 0);
    ASSERT_EQ(PublishTo(out.Path()).status, 0);
    auto index = Accepted(out.Path());
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->sequence, 8u);
    ToolRun lower = PublishTo(out.Path(), {"--sequence", "8"});
    EXPECT_EQ(lower.status, 1);
    EXPECT_NE(lower.err.find("8 is not above the published index's 8"), std::string::npos) << lower.err;
}

TEST_F(PublishTool, ADamagedAddonIsRefusedWithItsReasonAndNothingIsWritten)
{
    fs::copy_file(fs::path(MODSHELF_SOURCE_DIR) / "tests/fixtures/addons/bad_uuid.mcaddon",
                  in.Path() / "broken.mcaddon");
    in.Write("broken.txt", "author: Someone\n");
    ToolRun run = PublishTo(out.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.mcaddon: the add-on is damaged: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("header.uuid is not a UUID"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out.Path() / "index.json"));
    EXPECT_FALSE(fs::exists(out.Path() / "addons"));
}

TEST_F(PublishTool, AnAddonWithoutItsSheetOrAuthorIsRefused)
{
    struct Case {
        const char* sheet;
        const char* error;
    };
    for (const Case& c :
         {Case{nullptr, "its sheet castle.txt cannot be read"}, Case{"title.en: Castle\n", "its sheet gives no author"},
          Case{"author: A\nscreenshots: ../dragons_1.png\n", "is not a file name beside the sheet"},
          Case{"author: A\nscreenshots: castle.txt\n", "the screenshot castle.txt: "}}) {
        SCOPED_TRACE(c.error);
        fs::remove(in.Path() / "castle.txt");
        if (c.sheet)
            in.Write("castle.txt", c.sheet);
        ToolRun run = PublishTo(out.Path());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

} // namespace
