#include "engine/Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

Settings& Settings::Get() {
    static Settings s;
    return s;
}

bool Settings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        LogWarning("settings: cannot read " + path);
        return false;
    }
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        LogError("settings: " + path + " is not a JSON object");
        return false;
    }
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
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

}  // namespace engine
