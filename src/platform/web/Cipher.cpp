/*
 * Encrypts or decrypts a whole buffer with AES-128 in CBC mode through EVP, with its default block
 * padding; out holds a result only when true is returned, and in must not view out, which is
 * overwritten first.
 */
#include "platform/Cipher.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

// The browser build links libcrypto anyway (libzip's), so its EVP layer serves.
bool Aes128Cbc(std::string_view in, const std::uint8_t* key, const std::uint8_t* iv, bool encrypt, std::string& out) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) return false;
    out.assign(in.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    auto o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
        return false;
    // Drops the slack: encrypting 16 bytes gives n1 = 16 and n2 = 16, so 32 of 48 stay.
    out.resize(static_cast<std::size_t>(n1 + n2));
    return true;
}

}  // namespace platform
