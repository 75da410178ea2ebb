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

    // Deeper documents are refused: nesting costs stack when values are
    // turned back into text.
    static constexpr int kMaxDepth = 64;
    // Merges a JSON object file; returns false when it cannot be read or is
    // not a JSON object (no deeper than kMaxDepth). The reason goes to `error`
    // when given, else to the log.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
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
