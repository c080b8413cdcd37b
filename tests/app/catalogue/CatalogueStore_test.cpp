/*
 * Passes signed indexes to a store on a temporary folder, then checks the result, the error text,
 * the log and the files left on disk. Key pairs and signatures are made during the run. A second
 * store on the same folder plays the next program start, since the files are all that links the
 * two, and a pair has to be accepted before it can be loaded that way. The last test stands apart:
 * it holds downloaded content to the size and hash in an index entry and needs no keys.
 */
#include "app/catalogue/CatalogueStore.h"
#include "app/catalogue/DownloadCheck.h"

#include "platform/crypto/Sha256.h"

#include "support/LogCapture.h"
#include "support/Minisign.h"
#include "support/TempDir.h"
#include "tests/app/support/CatalogueIndexText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using apptest::CatalogueIndexText;

struct Pair {
    std::string index;
    std::string signature;
};

// GoogleTest makes a new fixture object for each test, so tests do not share folders or keys.
// Cases looped inside one test do share them and must clear up or cope with what the previous case
// left.
class CatalogueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_MINISIGN();
        key = minisign::MakeKeyPair(keys.Path(), "catalogue");
        other = minisign::MakeKeyPair(keys.Path(), "other");
    }

    // Each call overwrites index.json in the key folder, but the returned Pair has its own copy of
    // the text, so pairs made earlier stay usable.
    Pair Signed(const std::string& index, const minisign::KeyPair& by,
                minisign::Format format = minisign::Format::Prehashed) const
    {
        keys.Write("index.json", index);
        return {index, minisign::Sign(by, keys.Path() / "index.json", format)};
    }
    Pair Signed(const std::string& index) const { return Signed(index, key); }

    // Each call gives a new store on the same folder with nothing loaded yet, which is how a test
    // restarts. The check is an EXPECT because the ASSERT macros cannot be used in a function that
    // returns a value.
    CatalogueStore Store() const
    {
        auto parsed = platform::MinisignPublicKey::Parse(key.PublicText());
        EXPECT_TRUE(parsed);
        return CatalogueStore(data.Path() / "catalogue", parsed.Value());
    }

    std::string Stored(const std::string& name) const { return minisign::Read(data.Path() / "catalogue" / name); }
    // The names in the store's folder, sorted.
    std::vector<std::string> StoredNames() const
    {
        // The folder has to exist, or the iterator throws, so call this after an index was
        // accepted.
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(data.Path() / "catalogue"))
            names.push_back(item.path().filename().string());
        // Directory iteration has no fixed order, and the tests compare with an exact list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir keys;
    // The store gets the subfolder "catalogue", so a test can delete all that is stored while this
    // folder stays.
    TempDir data;
    minisign::KeyPair key;
    // Makes valid signatures, but Store never hands its public half to a store.
    minisign::KeyPair other;
};

TEST_F(CatalogueStoreTest, AnAcceptedIndexIsHeldAndFoundAgainAtTheNextStart)
{
    // A prehashed signature is checked while the stored index is read in pieces, a legacy one over it read whole.
    for (auto format : {minisign::Format::Prehashed, minisign::Format::Legacy}) {
        SCOPED_TRACE(format == minisign::Format::Legacy ? "legacy" : "prehashed");
        // Otherwise the second format would find the pair stored by the first. With the folder
        // gone, LoadStored still succeeds and Held is null: having nothing stored is no error.
        std::filesystem::remove_all(data.Path() / "catalogue");
        CatalogueStore store = Store();
        ASSERT_TRUE(store.LoadStored());
        EXPECT_EQ(store.Held(), nullptr);
        Pair pair = Signed(CatalogueIndexText(5), key, format);
        auto accepted = store.Accept(pair.index, pair.signature);
        ASSERT_TRUE(accepted) << accepted.GetError().Message();
        EXPECT_EQ(accepted.Value(), CatalogueStore::Acceptance::Accepted);
        ASSERT_NE(store.Held(), nullptr);
        EXPECT_EQ(store.Held()->sequence, 5u);

        CatalogueStore restarted = Store();
        platform::Status loaded = restarted.LoadStored();
        ASSERT_TRUE(loaded) << loaded.GetError().Message();
        ASSERT_NE(restarted.Held(), nullptr);
        EXPECT_EQ(restarted.Held()->addons[0].TextsFor("en").title, "Dragons");
        // The same sequence with the same content is no refusal, although 5 is not higher than the
        // held 5.
        auto again = restarted.Accept(pair.index, pair.signature);
        ASSERT_TRUE(again);
        EXPECT_EQ(again.Value(), CatalogueStore::Acceptance::Unchanged);
    }
}

TEST_F(CatalogueStoreTest, ANewerIndexReplacesTheHeldPairOnDisk)
{
    CatalogueStore store = Store();
    Pair first = Signed(CatalogueIndexText(5));
    Pair second = Signed(CatalogueIndexText(6, "Dragons II"));
    ASSERT_TRUE(store.Accept(first.index, first.signature));
    ASSERT_TRUE(store.Accept(second.index, second.signature));
    EXPECT_EQ(store.Held()->sequence, 6u);
    EXPECT_EQ(Stored("index-6.json"), second.index);
    EXPECT_EQ(Stored("index-6.json.minisig"), second.signature);
    // This file names the pair to load at the next start: 6 leads to index-6.json and its
    // signature.
    EXPECT_EQ(Stored("accepted"), "6\n");
    // The exact list also shows that the files of sequence 5 are gone.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"accepted", "index-6.json", "index-6.json.minisig"}));
}

TEST_F(CatalogueStoreTest, ARefusalSaysWhyAndLeavesWhatIsHeld)
{
    Pair held = Signed(CatalogueIndexText(5));
    std::string tampered = held.index;
    // Turns "Dragons" into "Bragons" after signing: the length stays the same, but held.signature
    // no longer fits.
    tampered[tampered.find("Dragons")] = 'B';
    struct Case {
        const char* name;
        Pair pair;
        std::string cause;
    };
    // The last two cases carry the same text. Properly signed, it fails on its sequence; with a
    // signature for other content, it fails on the signature, so that check decides before the
    // content does.
    const std::vector<Case> cases = {
        {"an older index sent again", Signed(CatalogueIndexText(4)), "its sequence 4 is lower than the held 5"},
        {"the same sequence with other content", Signed(CatalogueIndexText(5, "Other")),
         "its sequence 5 was accepted before with other content"},
        {"a changed byte", {tampered, held.signature}, "the signature does not match the index"},
        {"another key", Signed(CatalogueIndexText(6), other), "the signature was made with key"},
        {"a signature that is not one", {CatalogueIndexText(6), "garbage"}, "fewer than the four lines"},
        {"a signed index that does not parse", Signed(R"({"format": 1, "sequence": "6"})"),
         "sequence: not a non-negative integer"},
        {"an unsigned index that does not parse either",
         {R"({"format": 1, "sequence": "6"})", held.signature},
         "the signature does not match the index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder still has the files of the previous case, so accepting the held pair must
        // also work over an existing copy.
        CatalogueStore store = Store();
        ASSERT_TRUE(store.Accept(held.index, held.signature));
        // Starts after the first Accept, so the count covers the refusal alone.
        LogCapture log;
        auto refused = store.Accept(c.pair.index, c.pair.signature);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.GetError().Message().find(c.cause), std::string::npos) << refused.GetError().Message();
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, c.cause), 1u);
        EXPECT_EQ(store.Held()->sequence, 5u);
        EXPECT_EQ(Stored("accepted"), "5\n");
        EXPECT_EQ(Stored("index-5.json"), held.index);
        EXPECT_EQ(StoredNames(), (std::vector<std::string>{"accepted", "index-5.json", "index-5.json.minisig"}));
    }
}

TEST_F(CatalogueStoreTest, AStoredPairThatFailsIsIgnoredWithALogLine)
{
    Pair pair = Signed(CatalogueIndexText(5));
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        const char* cause;
    };
    std::string changed = pair.index;
    changed[changed.find("Dragons")] = 'B';
    // Each case overwrites one file of a good pair. The "lost" signature is left as an empty file,
    // and "7" is a readable sequence whose index-7.json does not exist, so the error names that
    // file.
    const Case cases[] = {
        {"a changed index", "index-5.json", changed, "the signature does not match the index"},
        {"a lost signature", "index-5.json.minisig", "", "fewer than the four lines"},
        {"a name of no sequence", "accepted", "five\n", "does not name a sequence"},
        {"a name of another sequence", "accepted", "7\n", "index-7.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This temporary store is gone after the statement, so only its files reach the restarted
        // one.
        ASSERT_TRUE(Store().Accept(pair.index, pair.signature));
        data.Write(std::string("catalogue/") + c.file, c.content);
        CatalogueStore restarted = Store();
        LogCapture log;
        platform::Status loaded = restarted.LoadStored();
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.GetError().Message().find(c.cause), std::string::npos) << loaded.GetError().Message();
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, "The stored catalogue is ignored"), 1u);
        EXPECT_EQ(restarted.Held(), nullptr);
        // Removes the damaged files, so the next case starts without a folder.
        std::filesystem::remove_all(data.Path() / "catalogue");
    }
}

TEST(DownloadCheck, HoldsBytesAndFilesToTheIndex)
{
    const std::string content = "an add-on";
    // The size and digest are computed from the content itself, 9 bytes, so this entry fits it by
    // construction.
    const CatalogueFile right{"addons/a.mcaddon", content.size(),
                              *platform::Sha256Digest::FromHex(platform::Sha256Hex(content))};
    struct Case {
        const char* name;
        CatalogueFile expected;
        const char* cause;
    };
    const Case cases[] = {
        {"as the index says", right, nullptr},
        {"another size", {right.url, right.size + 1, right.sha256}, "it has 9 bytes, the index says 10"},
        {"another hash", {right.url, right.size, platform::Sha256Digest()}, "its SHA-256 is "},
    };
    TempDir dir;
    dir.Write("a.mcaddon", content);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Content in memory and the same content in a file must get the same verdict and the same
        // wording.
        for (platform::Status checked :
             {DownloadCheck::Bytes(c.expected, content), DownloadCheck::File(c.expected, dir.Path() / "a.mcaddon")}) {
            ASSERT_EQ(checked.Ok(), c.cause == nullptr);
            if (c.cause) {
                EXPECT_NE(checked.GetError().Message().find(c.cause), std::string::npos)
                    << checked.GetError().Message();
                // The message names the url from the index rather than a path on disk, as Bytes is
                // given no path.
                EXPECT_NE(checked.GetError().Message().find("addons/a.mcaddon"), std::string::npos);
            }
        }
    }
    // A file that cannot be found gives a failed status, just like a mismatch.
    EXPECT_FALSE(DownloadCheck::File(right, dir.Path() / "missing.mcaddon"));
}

} // namespace
