/*
 * Enciphers a text and appends random letters and digits as the trailer.
 */
#include "levels/Cipher.h"

#include <stdexcept>

#include "common/Rng.h"
#include "state/TextJiami.h"

namespace tools {

std::string CipherForBuiltIn(const std::string& text, std::uint64_t seed, const std::string& name) {
    std::string ciphered = state::TextJiami::Encrypt(text);
    if (ciphered.empty()) throw std::runtime_error("cannot cipher " + name + " (is cipher_key set?)");
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeding with the name as well gives each file its own trailer, yet one that repeats from
    // build to build.
    Rng rng(seed, "trailer:" + name);
    for (std::size_t i = 0; i < state::TextJiami::kTrailer; ++i) ciphered += kChars[rng.Next() % 62];
    return ciphered;
}

}  // namespace tools
