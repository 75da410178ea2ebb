/*
 * Encrypts or decrypts a whole buffer with AES-128 in CBC mode, adding block padding on the way in
 * and checking and stripping it on the way out.
 */
#include "platform/Cipher.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>

#include <algorithm>
#include <cstring>

namespace platform {

// Nettle's AES and CBC alone: linked from the archive, a few kilobytes where
// OpenSSL's EVP layer brought two megabytes of resident code for one cipher.
bool Aes128Cbc(std::string_view in, const std::uint8_t* key, const std::uint8_t* iv, bool encrypt, std::string& out) {
    constexpr std::size_t kBlock = AES_BLOCK_SIZE;
    // Nettle writes the running chain value back into this buffer, so the caller's iv is copied
    // first.
    std::uint8_t chain[kBlock];
    std::memcpy(chain, iv, kBlock);
    aes128_ctx ctx;
    if (encrypt) {
        // Between 1 and 16 bytes: 5 bytes of input get 11 more, and 16 get a full block of 16, so
        // decryption finds a count in the last byte.
        const std::size_t pad = kBlock - in.size() % kBlock;
        std::string padded(in);
        padded.append(pad, char(pad));
        out.resize(padded.size());
        aes128_set_encrypt_key(&ctx, key);
        cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_encrypt), kBlock, chain, padded.size(),
                    reinterpret_cast<std::uint8_t*>(out.data()), reinterpret_cast<const std::uint8_t*>(padded.data()));
        return true;
    }
    if (in.empty() || in.size() % kBlock != 0) return false;
    out.resize(in.size());
    aes128_set_decrypt_key(&ctx, key);
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes128_decrypt), kBlock, chain, in.size(),
                reinterpret_cast<std::uint8_t*>(out.data()), reinterpret_cast<const std::uint8_t*>(in.data()));
    const std::size_t pad = static_cast<unsigned char>(out.back());
    // Each padding byte must repeat the count; out is meaningful only when true is returned.
    if (pad == 0 || pad > kBlock ||
        !std::all_of(out.end() - std::ptrdiff_t(pad), out.end(), [pad](char c) { return static_cast<unsigned char>(c) == pad; }))
        return false;
    out.resize(out.size() - pad);
    return true;
}

}  // namespace platform
