#include "state/TextJiami.h"

#include <gtest/gtest.h>

#include "engine/Settings.h"

using state::TextJiami;

namespace {

class TextJiamiTest : public ::testing::Test {
protected:
    // A key of the tests' own; the game's key lives in config/settings.json.
    void SetUp() override { engine::Settings::Get().Set("cipher_key", "tk-2024x"); }
    void TearDown() override { engine::Settings::Get().Set("cipher_key", ""); }
};

// Computed independently (openssl enc -aes-128-cbc with the UTF-16LE key as key
// and vector, then the first byte exchanged with the fifth from the end).
const char* kPlain = "Index,Picture\r\n1,level_001";
const char* kCipher = "4xWVKjOxP6EE0IR9KIEDxrXVQzo/W7HR2/KW4nRBjko=";

TEST_F(TextJiamiTest, EncryptMatchesTheStoredFormat) {
    EXPECT_EQ(TextJiami::Encrypt(kPlain), kCipher);
}

TEST_F(TextJiamiTest, DecryptDropsNineTrailingCharacters) {
    EXPECT_EQ(TextJiami::Decrypt(std::string(kCipher) + "AbCdEfGhI"), kPlain);
}

TEST_F(TextJiamiTest, RoundTripNeedsTheTrailer) {
    const std::string text = "1\t0.5\t0.25\t0.1\t0.1\t0\t3\n\xE4\xB8\xAD\xE6\x96\x87 and more text";
    std::string c = TextJiami::Encrypt(text);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(TextJiami::Decrypt(c + "123456789"), text);
    // Without the trailer the last 9 cipher characters are lost.
    EXPECT_THROW(TextJiami::Decrypt(c), std::runtime_error);
}

TEST_F(TextJiamiTest, EmptyTextRoundTrips) {
    std::string c = TextJiami::Encrypt("");
    ASSERT_FALSE(c.empty());  // one block of padding
    EXPECT_EQ(TextJiami::Decrypt(c + "xxxxxxxxx"), "");
}

TEST_F(TextJiamiTest, MalformedInputThrows) {
    const std::string cases[] = {
        "short",                                            // fewer than 9 characters
        "not base64!!123456789",                            // characters outside the alphabet
        "QUJD123456789",                                    // valid Base64, not one block
        std::string(kCipher).substr(0, 43) + "A123456789",  // damaged last block: bad padding
    };
    for (const auto& c : cases) EXPECT_THROW(TextJiami::Decrypt(c), std::runtime_error) << c;
}

TEST_F(TextJiamiTest, WrongKeyDoesNotGiveThePlainText) {
    std::string c = TextJiami::EncryptWithKey(kPlain, "other-k1");
    std::string plain;
    try {
        plain = TextJiami::Decrypt(c + "123456789");
    } catch (const std::runtime_error&) {
        return;  // bad padding, the usual outcome
    }
    EXPECT_NE(plain, kPlain);
}

TEST_F(TextJiamiTest, MissingOrBadKeyFailsSoftlyOnEncryptAndLoudlyOnDecrypt) {
    engine::Settings::Get().Set("cipher_key", "");
    EXPECT_EQ(TextJiami::Encrypt("abc"), "");
    EXPECT_THROW(TextJiami::Decrypt(std::string(kCipher) + "123456789"), std::runtime_error);
    // The key must make exactly 16 bytes: 8 characters.
    EXPECT_EQ(TextJiami::EncryptWithKey("abc", "seven77"), "");
    EXPECT_EQ(TextJiami::EncryptWithKey("abc", "ninechars"), "");
    EXPECT_THROW(TextJiami::DecryptWithKey(std::string(kCipher) + "123456789", "seven77"), std::runtime_error);
}

TEST(Base64Test, EncodesAndDecodesEveryTailLength) {
    struct Case {
        const char* plain;
        const char* coded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextJiami::Base64Encode(c.plain), c.coded);
        EXPECT_EQ(TextJiami::Base64Decode(c.coded), c.plain);
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(TextJiami::Base64Decode(TextJiami::Base64Encode(all)), all);
    EXPECT_THROW(TextJiami::Base64Decode("Zm9"), std::runtime_error);
    EXPECT_THROW(TextJiami::Base64Decode("Zm-v"), std::runtime_error);
}

}  // namespace
