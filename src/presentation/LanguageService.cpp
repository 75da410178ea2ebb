#include "presentation/LanguageService.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "presentation/ArabicShaping.h"
#include "state/MPlayerPrefs.h"

namespace Language {

namespace {
const char* kArabic = "Arabic";
const char* kFallback = "English";
}

void LanguageService::Unload() {
    Files.clear();
    StringsByFile.clear();
    Strings.clear();
    loaded_ = false;
}

void LanguageService::ReadJsonFiles() {
    Files.clear();
    StringsByFile.clear();
    Strings.clear();
    loaded_ = true;
    // Before the start-up has chosen a language (a scene opened without the
    // loader), texts come in the language a new player falls back to.
    std::string language = state::MPlayerPrefs::GetLanguage();
    if (language.empty()) language = kFallback;
    std::string folder = "Localization/" + language;
    auto& res = engine::Resources::Get();
    std::vector<std::string> names = res.List(folder);
    if (names.empty()) {
        engine::LogError("Localization Files Not Found : " + language);
        return;
    }
    for (auto& name : names) {
        auto text = res.LoadText(folder + "/" + name);
        if (!text) {
            engine::LogWarning("Localization file unreadable : " + folder + "/" + name);
            continue;
        }
        ReadFile(name, *text);
    }
}

void LanguageService::ReadFile(const std::string& name, const std::string& text) {
    // Ordered: members are taken in the order the file lists them.
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::LogWarning("Localization file is not a JSON object : " + name);
        return;
    }
    Files.push_back(name);
    auto& table = StringsByFile[name];
    for (auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            engine::LogWarning("Localization value is not a string : " + name + " : " + key);
            continue;
        }
        std::string s = value.get<std::string>();
        table[key] = s;
        if (Strings.count(key)) engine::LogWarning("Duplicate string : " + name + " : " + key);
        else Strings.emplace(key, s);
    }
}

std::string LanguageService::GetStringByKey(const std::string& key, const std::string& fallback) {
    if (!loaded_) ReadJsonFiles();
    auto it = Strings.find(key);
    std::string language = state::MPlayerPrefs::GetLanguage();
    if (it == Strings.end()) {
        engine::LogWarning("Localization Key Not Found " + language + " : " + key + " ");
        return fallback;
    }
    // Marks stay combining, after their letter, so the shaper draws them on it:
    // spacing forms would split every word that carries one.
    if (language == kArabic) return presentation::ShapeArabic(it->second, {true, true, false});
    return it->second;
}

std::string LanguageService::GetFromFile(const std::string& groupId, const std::string& key,
                                         const std::string& fallback) {
    // Scene texts may start before anything loaded the tables; load them then.
    if (!loaded_) ReadJsonFiles();
    auto file = StringsByFile.find(groupId);
    if (file == StringsByFile.end()) {
        engine::LogWarning("Localization File Not Found : " + groupId);
        return fallback;
    }
    auto it = file->second.find(key);
    if (it == file->second.end()) {
        engine::LogWarning("Localization Key Not Found : " + key);
        return fallback;
    }
    if (state::MPlayerPrefs::GetLanguage() == kArabic) return presentation::ShapeArabic(it->second, {true, true, false});
    return it->second;
}

bool LanguageService::HasEntry(const std::string& groupId, const std::string& key) {
    auto file = StringsByFile.find(groupId);
    return file != StringsByFile.end() && file->second.count(key) != 0;
}

}  // namespace Language
