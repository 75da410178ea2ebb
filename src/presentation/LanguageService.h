#pragma once
// The localised texts of the player's language: every text file under
// "Localization/<language>/" read into per-file tables and one table over all
// files (the first file loaded wins a key defined twice). Arabic answers come
// shaped for display.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Language {

class LanguageService {
public:
    // The text files loaded, in load order (resource name order).
    static inline std::vector<std::string> Files;
    static inline std::map<std::string, std::map<std::string, std::string>> StringsByFile;
    static inline std::unordered_map<std::string, std::string> Strings;

    // (Re)loads the texts of the stored language.
    static void ReadJsonFiles();
    static std::string GetStringByKey(const std::string& key, const std::string& fallback = "");
    static std::string GetFromFile(const std::string& groupId, const std::string& key,
                                   const std::string& fallback = "");
    // Whether the file's table holds the key (no load, no log).
    static bool HasEntry(const std::string& groupId, const std::string& key);
    static bool loaded() { return loaded_; }
    // Back to the state before the first load.
    static void Unload();

private:
    static void ReadFile(const std::string& name, const std::string& text);
    static inline bool loaded_ = false;
};

}  // namespace Language

namespace presentation {
using Language::LanguageService;
}
