#pragma once
// AES-128 in CBC mode with PKCS#7 padding, the content lists' cipher.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// `key` and `iv` are 16 bytes each. False when a decrypt finds the length or
// the padding wrong (or the library fails); `out` is then unspecified.
bool Aes128Cbc(std::string_view in, const std::uint8_t* key, const std::uint8_t* iv, bool encrypt, std::string& out);

}  // namespace platform
