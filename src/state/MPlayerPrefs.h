#pragma once
// The game's pass-through over the engine's preference store: keys and values
// go through unchanged. Booleans are stored as the integers 1 and 0.
#include <string>

namespace state {

class MPlayerPrefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void SetBool(const std::string& key, bool flag);
    // True only when the key exists and holds exactly 1.
    static bool GetBool(const std::string& key);
    static void SetLanguage(const std::string& value);
    static std::string GetLanguage();
};

}  // namespace state
