#pragma once
// Built-in copies of text files: ciphered with the game's text cipher and
// followed by the 9 characters the reader drops.
#include <cstdint>
#include <string>

namespace tools {

// Throws when the cipher fails (no key in the settings).
std::string CipherForBuiltIn(const std::string& text, std::uint64_t seed, const std::string& name);

}  // namespace tools
