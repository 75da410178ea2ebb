/*
 * Holds one process-wide map of text values and converts an entry to a number or flag when it is
 * read. LoadFile checks the nesting, parses, then writes each top-level member over the entry of
 * the same key; Set writes one entry the same way. The last write wins, so overrides have to be
 * set after the file is loaded.
 */
#include "engine/Settings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

Settings& Settings::Get() {
    static Settings s;
    return s;
}

namespace {

// Bracket depth of a JSON text, outside strings; stops counting past `limit`.
int Depth(const std::string& text, int limit) {
    // {"a":[1]} gives 2. Past the limit the scan ends at limit + 1, which is enough for the
    // caller's comparison.
    int depth = 0, most = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            most = std::max(most, ++depth);
            if (most > limit) break;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return most;
}

}  // namespace

bool Settings::LoadFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        else LogError(why);
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("settings: cannot read " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (Depth(text, kMaxDepth) > kMaxDepth)
        return fail("settings: " + path + " is nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // With exceptions off, broken JSON gives a discarded value, which is no object, so the next
    // check catches it too.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return fail("settings: " + path + " is not a JSON object");
    // Strings lose their quotes; other values keep their JSON text, so a nested object is stored
    // as one string.
    for (auto& [k, v] : j.items()) values_[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return true;
}

void Settings::Set(const std::string& key, const std::string& value) { values_[key] = value; }

bool Settings::Has(const std::string& key) const { return values_.count(key) != 0; }

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // "12px" gives 12; text with no leading number, or one too large for an int, throws and gives
    // the fallback.
    try { return std::stoi(it->second); } catch (...) { return fallback; }
}

double Settings::GetFloat(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    try { return std::stod(it->second); } catch (...) { return fallback; }
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& v = it->second;
    // Other text counts as false, whatever the fallback; that is for a missing key.
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

}  // namespace engine
