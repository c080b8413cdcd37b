/*
 * Checks minisign keys and signatures against pairs and files made by the minisign tool itself,
 * along with the Base64 decoding and the BLAKE2b digest they rest on. The fixture signs one small
 * index in both formats; its tests then parse the signature text, verify it with a parsed public
 * key, and damage one part at a time to see which check answers. The tests without the fixture use
 * fixed texts and need no key pair.
 */
#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"
#include "platform/crypto/MessageDigest.h"
#include "platform/crypto/MinisignPublicKey.h"
#include "platform/crypto/MinisignSignature.h"

#include "support/Minisign.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <istream>
#include <iterator>
#include <string>
#include <tuple>

namespace {

using platform::MinisignPublicKey;
using platform::MinisignSignature;

// Kept in memory as well as written to index.json, since Verify takes the bytes of the file. The
// two must be identical, down to the closing newline.
const std::string Index = "{\"format\": 1, \"sequence\": 7}\n";

// Counts lines from 0 and leaves out the newline. The line has to exist: past the last newline
// find returns npos, and adding 1 wraps the search back to the start of the text.
std::string Line(const std::string& text, size_t number)
{
    size_t start = 0;
    for (size_t i = 0; i < number; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

std::string ReplaceLine(const std::string& text, size_t number, const std::string& with)
{
    std::string line = Line(text, number);
    std::string changed = text;
    // Replaces the first place where the line's text occurs, so that text must not also appear
    // earlier.
    changed.replace(changed.find(line), line.size(), with);
    return changed;
}

// A key pair and a file signed by it in both formats.
class MinisignSigned : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_MINISIGN();
        key = minisign::MakeKeyPair(dir.Path(), "catalogue");
        other = minisign::MakeKeyPair(dir.Path(), "other");
        dir.Write("index.json", Index);
        // Both signatures cover the same file, which has to be written before either is made.
        // Without a format argument the result is the prehashed kind.
        prehashed = minisign::Sign(key, dir.Path() / "index.json");
        legacy = minisign::Sign(key, dir.Path() / "index.json", minisign::Format::Legacy);
    }

    MinisignPublicKey Key(const minisign::KeyPair& pair) const
    {
        auto parsed = MinisignPublicKey::Parse(pair.PublicText());
        // ASSERT_TRUE cannot be used here, because it returns without a value and this function
        // has to return a key.
        EXPECT_TRUE(parsed) << parsed.GetError().Message();
        return parsed.Value();
    }

    TempDir dir;
    minisign::KeyPair key;
    minisign::KeyPair other;
    std::string prehashed;
    std::string legacy;
};

TEST_F(MinisignSigned, BothFormatsVerify)
{
    for (auto [name, text, algorithm] : {std::tuple{"prehashed", prehashed, MinisignSignature::Algorithm::Prehashed},
                                         std::tuple{"legacy", legacy, MinisignSignature::Algorithm::Legacy}}) {
        SCOPED_TRACE(name);
        auto signature = MinisignSignature::Parse(text);
        ASSERT_TRUE(signature) << signature.GetError().Message();
        EXPECT_EQ(signature->GetAlgorithm(), algorithm);
        EXPECT_NE(signature->TrustedComment().find("file:index.json"), std::string::npos);
        // The last argument is only a name for the file in error messages, such as "the signature
        // does not match the index".
        auto verified = signature->Verify(Key(key), Index, "the index");
        EXPECT_TRUE(verified) << verified.GetError().Message();
    }
}

TEST_F(MinisignSigned, TamperingIsRefusedSayingWhat)
{
    std::string changedFile = Index;
    // Turns "format" into "Format": one byte differs and the length stays the same, so only the
    // signature can tell.
    changedFile[2] = 'F';
    struct Case {
        const char* name;
        std::string signature;
        std::string file;
        std::function<MinisignPublicKey()> key;
        std::string error;
    };
    auto ours = [this] { return Key(key); };
    const std::vector<Case> cases = {
        {"a changed byte of the file", prehashed, changedFile, ours, "the signature does not match the index"},
        {"a changed byte of the file, legacy", legacy, changedFile, ours, "the signature does not match the index"},
        {"a changed trusted comment", ReplaceLine(prehashed, 2, "trusted comment: timestamp:0\tfile:index.json"), Index,
         ours, "the trusted comment does not match its signature"},
        {"another key", prehashed, Index, [this] { return Key(other); },
         "the signature was made with key " + Key(key).IdText() + ", not the configured key " + Key(other).IdText()},
        {"a truncated signature", prehashed.substr(0, prehashed.size() / 2), Index, ours, "fewer than the four lines"},
        {"a shortened signature line", ReplaceLine(prehashed, 1, Line(prehashed, 1).substr(4)), Index, ours,
         "its second line is not a minisign signature"},
        {"garbage base64", ReplaceLine(prehashed, 3, "!!not*base64!!"), Index, ours,
         "its fourth line is not a global signature"},
        {"no untrusted comment", prehashed.substr(prehashed.find('\n') + 1) + "x\n", Index, ours,
         "its first line is not an untrusted comment"},
        {"an unknown algorithm", ReplaceLine(prehashed, 1, "RX" + Line(prehashed, 1).substr(2)), Index, ours,
         "neither Ed nor ED"},
        {"larger than a signature", prehashed + std::string(MinisignSignature::MaxSize, '\n'), Index, ours,
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto signature = MinisignSignature::Parse(c.signature);
        // Bad text fails in Parse and a wrong key or content in Verify; either error ends up in
        // one Status, so the table need not say which step refuses.
        platform::Status verified = signature ? signature->Verify(c.key(), c.file, "the index") : signature.GetError();
        ASSERT_FALSE(verified);
        EXPECT_NE(verified.GetError().Message().find(c.error), std::string::npos) << verified.GetError().Message();
    }
}

TEST_F(MinisignSigned, APrehashedSignatureHoldsForTheDigestOfTheFile)
{
    std::string changedFile = Index;
    changedFile[2] = 'F';
    struct Case {
        const char* name;
        const std::string* signature;
        const std::string* file;
        const char* error;
    };
    // A null error means that the signature must hold. The legacy signature is refused even though
    // the file is unchanged, because it was made over the file's bytes and a digest alone cannot
    // confirm it.
    const Case cases[] = {
        {"the signed file", &prehashed, &Index, nullptr},
        {"a changed byte of the file", &prehashed, &changedFile, "the signature does not match the index"},
        {"a legacy signature, over the file itself", &legacy, &Index, "a legacy signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto digest =
            platform::Blake2b512(std::span(reinterpret_cast<const unsigned char*>(c.file->data()), c.file->size()));
        ASSERT_TRUE(digest) << digest.GetError().Message();
        auto signature = MinisignSignature::Parse(*c.signature);
        ASSERT_TRUE(signature);
        platform::Status verified = signature->VerifyDigest(Key(key), digest.Value(), "the index");
        ASSERT_EQ(verified.Ok(), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(verified.GetError().Message().find(c.error), std::string::npos) << verified.GetError().Message();
        }
    }
}

TEST_F(MinisignSigned, KeyReadsFromItsFileOrItsLineWithTheIdMinisignPrints)
{
    std::string file = key.PublicText();
    // "untrusted comment: minisign public key 33D6AEB691F266BA"
    std::string printedId = Line(file, 0).substr(Line(file, 0).rfind(' ') + 1);
    // The key must be accepted as the whole file, as the bare second line, and as that line with
    // spaces before it and a Windows line ending after it.
    for (const std::string& text : {file, Line(file, 1), "  " + Line(file, 1) + "\r\n"}) {
        auto parsed = MinisignPublicKey::Parse(text);
        ASSERT_TRUE(parsed) << parsed.GetError().Message();
        EXPECT_EQ(parsed->IdText(), printedId);
    }
}

TEST(MinisignPublicKey, RefusesWhatIsNotAKey)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // A whole key is 56 characters, which decode to 42 bytes; the shortened one has 44 and gives
    // 33. The text ending in "!" keeps the full length, so only the character itself can be what
    // is refused. A comment with no key line after it counts as empty.
    const Case cases[] = {
        {"", "it is empty"},
        {"untrusted comment: only a comment\n", "it is empty"},
        {"RWS6ZvKRtq7WM+IBHO4mEz1JZ+wWkFDuh01mpJkouIWV+MHcf2qRGjw!", "not base64"},
        {"RWS6ZvKRtq7WM+IBHO4mEz1JZ+wWkFDuh01mpJkouIWV", "not the 42 of a minisign key"},
        // A valid key's bytes with "Ed" changed to "Ee".
        {"RWW6ZvKRtq7WM+IBHO4mEz1JZ+wWkFDuh01mpJkouIWV+MHcf2qRGjwr", "not an Ed25519 key"},
        {"RWS6ZvKRtq7WM+IBHO4mEz1JZ+wWkFDuh01mpJkouIWV+MHcf2qRGjwr\nRWS6ZvKRtq7WM+IBHO4mEz1JZ+wWkFDuh01mpJkouIWV+"
         "MHcf2qRGjwr",
         "more than one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = MinisignPublicKey::Parse(c.text);
        ASSERT_FALSE(parsed);
        EXPECT_NE(parsed.GetError().Message().find(c.error), std::string::npos) << parsed.GetError().Message();
    }
    auto good = MinisignPublicKey::Parse("RWS6ZvKRtq7WM+IBHO4mEz1JZ+wWkFDuh01mpJkouIWV+MHcf2qRGjwr");
    ASSERT_TRUE(good);
    // The id is printed from its last byte to its first: the key's bytes begin with BA and end
    // with 33, and the text runs the other way round.
    EXPECT_EQ(good->IdText(), "33D6AEB691F266BA");
    platform::MinisignKeyId small{0x0a, 0x0b, 0, 0, 0, 0, 0, 0};
    // minisign's "minisign public key B0A" for an id with leading zeros.
    EXPECT_EQ(platform::MinisignKeyIdText(small), "B0A");
}

TEST(Base64, DecodesOnlyCanonicalText)
{
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    // An empty text is valid and gives no bytes, which differs from nullopt. In "Zg==" the last
    // four bits of g are unused and zero; "Zh==" would give the same byte f with one of them set,
    // so accepting it would allow two spellings of the same data.
    const Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"+/+/", "\xfb\xff\xbf"},
        {"Zg=", std::nullopt}, // not a multiple of four
        {"Zh==", std::nullopt}, // unused bits set
        {"Z===", std::nullopt}, // too much padding
        {"Zg==Zg==", std::nullopt}, // padding inside
        {"Zm 9", std::nullopt}, // whitespace
        {"Zm-_", std::nullopt}, // the URL alphabet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = platform::DecodeBase64(c.text);
        // Stops the test when only one side has a value, so the expected bytes below are read only
        // when they exist.
        ASSERT_EQ(decoded.has_value(), c.bytes.has_value());
        if (decoded) {
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.bytes);
        }
    }
}

TEST(Blake2b512, GivesTheKnownDigest)
{
    std::string abc = "abc";
    auto digest = platform::Blake2b512(std::span(reinterpret_cast<const unsigned char*>(abc.data()), abc.size()));
    ASSERT_TRUE(digest);
    // Compares with the published BLAKE2b-512 digest of "abc", which catches a wrong variant or
    // output length that a signature test would show only as a mismatch.
    EXPECT_EQ(platform::LowerHex(digest.Value()),
              "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc95"
              "18d38aa8dbf1925ab92386edd4009923");
}

} // namespace
