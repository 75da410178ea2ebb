#pragma once
// Settings: string values by key, from a JSON settings file with overrides from
// the command line (--set KEY=VALUE). Addresses, keys and simulation knobs live
// here, never in logic.
#include <map>
#include <string>

namespace engine {

class Settings {
public:
    static Settings& Get();

    // Merges a JSON object file; returns false (and logs) when it cannot be read.
    bool LoadFile(const std::string& path);
    void Set(const std::string& key, const std::string& value);
    bool Has(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    double GetFloat(const std::string& key, double fallback = 0) const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    const std::map<std::string, std::string>& All() const { return values_; }
    void Clear() { values_.clear(); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
