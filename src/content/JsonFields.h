#pragma once
// Member-by-member reading of the content manifests: a member that is missing
// or of another type leaves the field at its default.
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace content {

inline void ReadString(const nlohmann::json& j, const char* name, std::string& field) {
    auto it = j.find(name);
    if (it != j.end() && it->is_string()) field = it->get<std::string>();
}

// A whole number that fits 32 bits; anything else keeps the default.
inline void ReadInt32(const nlohmann::json& j, const char* name, int& field) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_number_integer()) {
        auto v = it->get<long long>();
        if (it->is_number_unsigned() && it->get<unsigned long long>() > std::numeric_limits<long long>::max()) return;
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) field = int(v);
    }
}

}  // namespace content
