#pragma once
// What the game asks of the device: the language and country, the app's
// version and package identifier. On the desktop the language comes from the
// "locale" setting, else the process locale; the country from the "country"
// setting (empty by default, as a phone without a mobile network).
#include <string>

namespace state {

class DeviceInfo {
public:
    static constexpr const char* kAppVersion = "1.0.0";
    static constexpr const char* kPackageName = "com.quibbly.spotdifference";
    // The running app's version and package id: the settings "app_version" and
    // "package_name" when set (tests of the update prompt), else the constants.
    static std::string AppVersion();
    static std::string PackageName();

    // The device language as an English name ("German"); "English" when
    // nothing says otherwise.
    static std::string SystemLanguage();
    // Lower-case two-letter country of the mobile network, or "".
    static std::string NetworkCountryIso();

    // "de", "de_DE.UTF-8", "pt-BR" or an English name to an English name;
    // "" for a code it does not know.
    static std::string LanguageName(const std::string& localeOrName);
};

}  // namespace state
