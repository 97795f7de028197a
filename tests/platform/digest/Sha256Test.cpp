/*
 * Checks the SHA-256 function against fixed digests and checks the form of its output. The inputs
 * cover an empty string, one and several blocks, non-ASCII bytes and an embedded NUL.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/digest/Sha256.h"

namespace {

struct Vector {
    std::string input;
    const char* hex;
};

TEST(Sha256Hex, MatchesKnownDigests) {
    const Vector cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Two blocks.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // UTF-8 bytes are hashed as they are ("é" is C3 A9).
        {"Caf\xc3\xa9 au lait", "793e7643ce558259f6fe71f9ecaaf268acbcd011a2bb4c7f561df05a133d4d08"},
        // An embedded NUL is data, not the end.
        {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // A failure reports the input's size because one input is a million characters long and
    // another holds a NUL.
    for (const Vector& v : cases)
        EXPECT_EQ(engine::Sha256Hex(v.input), v.hex) << "input of " << v.input.size() << " bytes";
}

TEST(Sha256Hex, IsSixtyFourLowerCaseHexDigits) {
    // The bytes FF and FE do not occur in UTF-8, so this input is not valid text and must be
    // hashed all the same.
    const std::string hex = engine::Sha256Hex("\xff\xfe any bytes");
    // 256 bits at four bits a digit make 64.
    ASSERT_EQ(hex.size(), 64u);
    for (char c : hex) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

}  // namespace
