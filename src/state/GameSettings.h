#pragma once
// GameSettings: the player's switches (music, sound, vibration) and UI theme.
#include <string>

namespace state {

class GameSettings {
public:
    // "UITheme", created with 0 (Starlight_Theme) on first read.
    static int GetUITheme();
    static int Theme() { return GetUITheme(); }
    static void SetUITheme(int uiID);

    static bool sound();
    static void SetSoundSwitch(bool state);
    static bool music();
    static void SetMusicSwitch(bool state);
    // "Vibrate_Switch", created as on when first read.
    static bool vibrate();
    static void SetVibrateSwitch(bool state);

    // A new player's settings: sound on, music off, vibration off.
    static void DefaultSetting();
    // A new player's first theme, by the network country, else at random.
    static void SetDefaultUI();
    // The theme SetDefaultUI picks for a country code; -1 when it draws.
    static int ThemeForCountry(const std::string& country);
};

}  // namespace state
