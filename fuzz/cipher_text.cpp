// Ciphered text: any input either deciphers or raises an error, never worse;
// what was enciphered deciphers back.
#include <cstdint>
#include <exception>
#include <string>

#include "state/TextJiami.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // One fixed key for both directions, so the outcome depends on the input alone.
    const std::string key = "fuzzkey8";
    try {
        (void)state::TextJiami::DecryptWithKey(text, key);
    } catch (const std::exception&) {
    }
    try {
        (void)state::TextJiami::Base64Decode(text);
    } catch (const std::exception&) {
    }
    std::string sealed = state::TextJiami::EncryptWithKey(text, key);
    if (!sealed.empty()) {
        std::string back;
        try {
            // Deciphering gets nine characters more than enciphering returned and must still give
            // back exactly the text.
            back = state::TextJiami::DecryptWithKey(sealed + "123456789", key);
        } catch (const std::exception&) {
            // Above, an exception is an accepted refusal; here the text was enciphered by the same
            // class, so it is a failure.
            __builtin_trap();
        }
        if (back != text) __builtin_trap();
    }
    return 0;
}
