#include "platform/crypto/Sha256.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/VariedBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Over three pieces of the file read, the last one partial.
const std::string Large = VariedBytes((size_t{3} << 20) + 17);

TEST(Sha256, BytesAndTheirFileGiveTheKnownDigest)
{
    struct Case {
        const char* name;
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the padding needs a second block.
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"1000 a", std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
        {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::Sha256Hex(c.input), c.digest);
        dir.Write("file", c.input);
        EXPECT_EQ(platform::Sha256HexOfFile(dir.Path() / "file"), c.digest);
    }
}

TEST(Sha256, FileReadInPiecesGivesTheDigestOfItsBytes)
{
    TempDir dir;
    dir.Write("large.mcaddon", Large);
    EXPECT_EQ(platform::Sha256HexOfFile(dir.Path() / "large.mcaddon"), platform::Sha256Hex(Large));
}

TEST(Sha256, ProgressGrowsAfterEachPieceAndEndsAtTheFileSize)
{
    TempDir dir;
    dir.Write("large.mcaddon", Large);
    std::vector<std::uint64_t> reported;
    auto digest = platform::Sha256HexOfFile(dir.Path() / "large.mcaddon",
                                            [&reported](std::uint64_t bytesDone) { reported.push_back(bytesDone); });

    EXPECT_EQ(digest, platform::Sha256Hex(Large));
    // More than one call, or a progress bar would jump from empty to full.
    ASSERT_GT(reported.size(), 1u);
    EXPECT_GT(reported.front(), 0u);
    for (size_t i = 1; i < reported.size(); ++i)
        EXPECT_GT(reported[i], reported[i - 1]) << i;
    EXPECT_EQ(reported.back(), Large.size());
}

TEST(Sha256, FileThatCannotBeReadGivesNothingAndALoggedWarning)
{
    struct Case {
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"missing", "gone.mcaddon"},
        {"a directory", "folder.mcaddon"},
        {"under a file", "file.mcaddon/inside"},
    };
    TempDir dir;
    dir.Write("folder.mcaddon/kept", "x");
    dir.Write("file.mcaddon", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        bool called = false;
        auto digest = platform::Sha256HexOfFile(dir.Path() / c.path, [&called](std::uint64_t) { called = true; });
        EXPECT_EQ(digest, std::nullopt);
        EXPECT_FALSE(called);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, (dir.Path() / c.path).string()), 1u);
    }
}

// The library is opened by whichever thread asks first; each digest is its own.
TEST(Sha256, ThreadsHashingAtOnceEachGetTheirDigest)
{
    std::vector<std::string> inputs;
    for (size_t i = 0; i < 4; ++i)
        inputs.push_back(VariedBytes(100000 + i));
    std::vector<std::string> digests(inputs.size());
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < inputs.size(); ++i)
            threads.emplace_back([&, i] { digests[i] = platform::Sha256Hex(inputs[i]); });
    }
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(digests[i], platform::Sha256Hex(inputs[i])) << i;
}

} // namespace
