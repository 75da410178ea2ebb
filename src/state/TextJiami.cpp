/*
 * Converts text resources between plain and stored form. Encrypting runs Aes, ExchangeBytes and
 * Base64Encode; decrypting cuts the trailer and undoes those steps in reverse order. Decrypting
 * throws on failure, while encrypting catches, logs and returns "". Encrypt adds no trailer, so
 * its result needs 9 more characters before Decrypt can read it.
 */
#include "state/TextJiami.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/Cipher.h"

namespace state {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Key and vector: UTF-16LE of the key string, which must be 8 characters of the
// Basic Multilingual Plane so that they make exactly 16 bytes.
std::string KeyBytes(std::string_view key) {
    std::string out;
    std::size_t i = 0;
    // Each code point goes out low byte first. "A" gives 41 00; the two bytes C3 A9 give (0x03 <<
    // 6) | 0x29 = 0xE9, so E9 00.
    while (i < key.size()) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        unsigned cp = 0;
        int extra = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else throw std::runtime_error("cipher key must be BMP text");
        // i + extra is the index of the last continuation byte, so this keeps the loop below
        // within the key.
        if (extra > 0 && i + extra >= key.size())
            throw std::runtime_error("cipher key is not valid UTF-8");
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(key[i + k]);
            if ((cc & 0xC0) != 0x80) throw std::runtime_error("cipher key is not valid UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += 1 + extra;
        out.push_back(static_cast<char>(cp & 0xFF));
        out.push_back(static_cast<char>(cp >> 8));
    }
    // Aes hands on only a pointer to these bytes, without a length, so the 16 that AES-128 needs
    // must be ensured here.
    if (out.size() != 16) throw std::runtime_error("cipher key must be 8 characters");
    return out;
}

std::string ConfiguredKey() {
    std::string key = engine::Settings::Get().GetString("cipher_key");
    if (key.empty()) throw std::runtime_error("setting cipher_key is missing");
    return key;
}

void ExchangeBytes(std::string& data) {
    // Without this check the index below would wrap around. For 16 bytes, byte 0 changes places
    // with byte 11; a second call restores the order.
    if (data.size() < TextJiami::kSwapFromEnd) throw std::runtime_error("cipher text too short");
    std::swap(data[0], data[data.size() - TextJiami::kSwapFromEnd]);
}

std::string Aes(std::string_view in, const std::string& key, bool encrypt) {
    auto k = reinterpret_cast<const std::uint8_t*>(key.data());
    std::string out;
    if (!platform::Aes128Cbc(in, k, k, encrypt, out)) throw std::runtime_error(encrypt ? "cipher" : "bad padding");
    return out;
}

}  // namespace

std::string TextJiami::Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes give (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // "Man" makes v = 0x4D616E, which splits into 19, 22, 5 and 46, so "TWFu".
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    // One left-over byte fills two characters and two bytes fill three, the unused low bits being
    // zero; '=' makes up the four.
    if (rest == 1) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string TextJiami::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::runtime_error("base64 length is not a multiple of 4");
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        // Padding counts only at the end of the last group; an '=' elsewhere gets -1 from value
        // and throws. "TQ==" has pad 2 and v = 0x4D0000, so just the byte 0x4D comes out.
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            int d = 0;
            if (k >= 4 - pad) d = 0;
            else if ((d = value(text[i + k])) < 0) throw std::runtime_error("invalid base64 character");
            v = (v << 6) | static_cast<unsigned>(d);
        }
        out += static_cast<char>(v >> 16);
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::string TextJiami::DecryptWithKey(std::string_view content, std::string_view key) {
    // Exactly 9 characters pass this test but leave no data, and ExchangeBytes then throws.
    if (content.size() < kTrailer) throw std::runtime_error("ciphered text too short");
    // A stored text of 33 characters leaves 24 for Base64, which with two padding signs make 16
    // bytes, one AES block.
    std::string data = Base64Decode(content.substr(0, content.size() - kTrailer));
    ExchangeBytes(data);
    // The plain text is UTF-8 and is handed on byte for byte.
    return Aes(data, KeyBytes(key), false);
}

std::string TextJiami::EncryptWithKey(std::string_view input, std::string_view key) {
    // ExchangeBytes demands at least 5 bytes, so a success is never empty and "" always means
    // failure.
    try {
        std::string data = Aes(input, KeyBytes(key), true);
        ExchangeBytes(data);
        return Base64Encode(data);
    } catch (const std::exception& e) {
        engine::LogError(std::string("TextJiami.Encrypt: ") + e.what());
        return "";
    }
}

std::string TextJiami::Decrypt(std::string_view content) { return DecryptWithKey(content, ConfiguredKey()); }

std::string TextJiami::Encrypt(std::string_view input) {
    std::string key;
    // ConfiguredKey throws before EncryptWithKey and its own handler are reached, so a missing key
    // is caught here.
    try {
        key = ConfiguredKey();
    } catch (const std::exception& e) {
        engine::LogError(std::string("TextJiami.Encrypt: ") + e.what());
        return "";
    }
    return EncryptWithKey(input, key);
}

}  // namespace state
