#pragma once
// TextJiami: the text cipher of the built-in text resources (picture lists,
// album lists, level configurations). AES-128-CBC with PKCS#7 padding whose key
// and vector are the UTF-16LE bytes of the 8-character "cipher_key" setting,
// one byte exchange, then Base64. Stored texts carry 9 extra trailing
// characters that Decrypt drops.
#include <stdexcept>
#include <string>
#include <string_view>

namespace state {

class TextJiami {
public:
    // Characters after the cipher text in a stored resource.
    static constexpr std::size_t kTrailer = 9;
    // The first cipher byte is exchanged with the one this far from the end
    // (1 = the last byte). Shared by both directions.
    static constexpr std::size_t kSwapFromEnd = 5;

    // Throws std::runtime_error on malformed input or a missing key.
    static std::string Decrypt(std::string_view content);
    // Returns "" (and logs) on failure; adds no trailing characters.
    static std::string Encrypt(std::string_view input);

    // Same operations with an explicit key string instead of the setting.
    static std::string DecryptWithKey(std::string_view content, std::string_view key);
    static std::string EncryptWithKey(std::string_view input, std::string_view key);

    // Standard Base64 (with padding); decoding throws on any other character.
    static std::string Base64Encode(std::string_view bytes);
    static std::string Base64Decode(std::string_view text);
};

}  // namespace state
