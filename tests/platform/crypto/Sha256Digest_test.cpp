#include "platform/crypto/Sha256Digest.h"

#include "platform/crypto/Sha256.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Sha256Digest, TakesOnlyLowerCaseHexOfTheRightLengthAndGivesItBack)
{
    const std::string digest = Sha256Hex("abc");
    ASSERT_EQ(digest, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    auto read = Sha256Digest::FromHex(digest);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Hex(), digest);
    EXPECT_EQ(*read, *Sha256Digest::FromHex(digest));
    EXPECT_NE(*read, Sha256Digest());
    EXPECT_EQ(Sha256Digest().Hex(), std::string(64, '0'));

    std::string upper = digest;
    upper[0] = 'B';
    for (const std::string& refused : {std::string(), digest.substr(1), digest + "0", upper, std::string(63, 'a') + "g",
                                       "../../" + std::string(58, 'a'), std::string(63, 'a') + '\0'}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Sha256Digest::FromHex(refused));
    }
}

} // namespace
} // namespace platform
