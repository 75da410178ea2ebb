/*
 * Answers questions about the app and device from the settings first, with built-in constants, the
 * process environment or English as the fallback. The language goes through one table that maps
 * codes to English names, so a setting, an environment locale and a plain name all end in the same
 * spelling.
 */
#include "state/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/Settings.h"

namespace state {

std::string DeviceInfo::AppVersion() { return engine::Settings::Get().GetString("app_version", kAppVersion); }

std::string DeviceInfo::PackageName() { return engine::Settings::Get().GetString("package_name", kPackageName); }
namespace {

// ISO 639-1 codes and their English display names.
constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"ar", "Arabic"},  {"bg", "Bulgarian"}, {"ca", "Catalan"},  {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},  {"el", "Greek"},     {"en", "English"},  {"es", "Spanish"},    {"et", "Estonian"},
    {"fa", "Persian"}, {"fi", "Finnish"},   {"fr", "French"},   {"he", "Hebrew"},     {"hi", "Hindi"},
    {"hr", "Croatian"}, {"hu", "Hungarian"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"}, {"ko", "Korean"},   {"lt", "Lithuanian"}, {"lv", "Latvian"},  {"ms", "Malay"},
    {"nb", "Norwegian"}, {"nl", "Dutch"},   {"nn", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"sr", "Serbian"}, {"sv", "Swedish"},   {"th", "Thai"},     {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower on a negative char, as in non-ASCII text, is
    // undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string ProcessLocale() {
    // The order is the POSIX precedence for messages; a variable that is set but empty is passed
    // over.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "";
}

}  // namespace

// Full names are tried first, ignoring case, so "GERMAN" gives "German". Otherwise the text is cut
// at the first separator: "pt-BR" becomes "pt" and gives "Portuguese". Without a separator the
// whole text is the code.
std::string DeviceInfo::LanguageName(const std::string& localeOrName) {
    for (auto& [code, name] : kLanguages)
        if (Lower(localeOrName) == Lower(name)) return name;
    // "de_DE.UTF-8@euro" -> "de"
    std::string code = Lower(localeOrName.substr(0, localeOrName.find_first_of("_-.@")));
    for (auto& [c, name] : kLanguages)
        if (code == c) return name;
    return "";
}

std::string DeviceInfo::SystemLanguage() {
    std::string configured = engine::Settings::Get().GetString("locale");
    // A configured locale wins even when the table does not know it: the result is then English
    // and the environment is not asked.
    std::string source = configured.empty() ? ProcessLocale() : configured;
    // The C and POSIX locales carry no language; they read as English.
    std::string name = LanguageName(source);
    return name.empty() ? "English" : name;
}

std::string DeviceInfo::NetworkCountryIso() { return Lower(engine::Settings::Get().GetString("country")); }

}  // namespace state
