/*
 * Stores the theme, sound, music and vibration choices as preferences and reports sound and music
 * changes to analytics from within their setters. The theme setter only stores, so the default
 * choice, made by country or by a draw, sends its own report.
 */
#include "state/GameSettings.h"

#include <algorithm>
#include <cctype>

#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "state/GameData.h"
#include "state/MPlayerPrefs.h"
#include "state/UITheme.h"

namespace state {
namespace {
constexpr const char* kTheme = "UITheme";
constexpr const char* kSound = "Sound On";
constexpr const char* kMusic = "Music On";
constexpr const char* kVibrate = "Vibrate_Switch";
}  // namespace

// The first read stores Starlight_Theme when no theme was set, so the key exists from then on.
int GameSettings::GetUITheme() {
    if (!MPlayerPrefs::HasKey(kTheme)) MPlayerPrefs::SetInt(kTheme, static_cast<int>(UITheme::Starlight_Theme));
    return MPlayerPrefs::GetInt(kTheme);
}

void GameSettings::SetUITheme(int uiID) { MPlayerPrefs::SetInt(kTheme, uiID); }

bool GameSettings::sound() { return MPlayerPrefs::GetBool(kSound); }

void GameSettings::SetSoundSwitch(bool state) {
    MPlayerPrefs::SetBool(kSound, state);
    analytics::FlurryMsg::Report_SoundSwitch(state);
}

bool GameSettings::music() { return MPlayerPrefs::GetBool(kMusic); }

void GameSettings::SetMusicSwitch(bool state) {
    MPlayerPrefs::SetBool(kMusic, state);
    analytics::FlurryMsg::Report_MusicSwitch(state);
}

bool GameSettings::vibrate() {
    // On applies only while nothing is stored; DefaultSetting writes off for a new player, and
    // that value then stands.
    if (!MPlayerPrefs::HasKey(kVibrate)) MPlayerPrefs::SetBool(kVibrate, true);
    return MPlayerPrefs::GetBool(kVibrate);
}

void GameSettings::SetVibrateSwitch(bool state) { MPlayerPrefs::SetBool(kVibrate, state); }

void GameSettings::DefaultSetting() {
    engine::Log("Default Setting");
    // Going through the setters means that the sound and music defaults are reported like a
    // player's own change.
    SetSoundSwitch(true);
    SetMusicSwitch(false);
    SetVibrateSwitch(false);
}

int GameSettings::ThemeForCountry(const std::string& country) {
    std::string c = country;
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    if (c == "us" || c == "my" || c == "th") return 0;
    if (c == "fr" || c == "br" || c == "jp" || c == "kr") return 1;
    // No fixed theme, which includes an empty country; SetDefaultUI then draws one.
    return -1;
}

// For example, "br" gives theme 1 without a draw, while "de" gives -1 and goes to an even draw
// between the two themes.
void GameSettings::SetDefaultUI() {
    int theme = ThemeForCountry(GameData::CountryCode());
    // The draw: 1 gives theme 0, 0 gives theme 1.
    if (theme < 0) theme = engine::Random::Get().Range(0, 2) == 1 ? 0 : 1;
    SetUITheme(theme);
    analytics::FlurryMsg::Report_ThemeChange(theme);
}

}  // namespace state
