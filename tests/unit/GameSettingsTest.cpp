/*
 * Checks the default theme by country and the stored switches for sound, music, vibration and
 * theme. Settings supplies the country, GameSettings writes its choice to MPlayerPrefs, and
 * changes worth reporting are queued in FlurryMsg. Several getters store a default when read, so
 * the order of the checks matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "analytics/FlurryMsg.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

using state::GameSettings;
using state::MPlayerPrefs;

class GameSettingsTest : public testsupport::StateTest {};

TEST_F(GameSettingsTest, DefaultThemeByCountryIgnoringCase) {
    struct Case { const char* country; int theme; };
    const Case cases[] = {
        {"us", 0}, {"US", 0}, {"My", 0}, {"th", 0}, {"fr", 1}, {"BR", 1}, {"jp", 1}, {"kr", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        engine::Settings::Get().Set("country", c.country);
        // Remove the theme of the previous country, so that the value read below was written by
        // this call.
        MPlayerPrefs::DeleteKey("UITheme");
        GameSettings::SetDefaultUI();
        EXPECT_EQ(MPlayerPrefs::GetInt("UITheme"), c.theme);
    }
    // The last case is "kr" with theme 1, which is reported under the name "Grass".
    auto& last = analytics::FlurryMsg::waitingList1.back();
    EXPECT_EQ(last, analytics::FlurryMsg::Keyed("BasicInformation", "Theme", "Grass"));
}

TEST_F(GameSettingsTest, OtherCountriesDrawEitherTheme) {
    for (const char* country : {"", "de"}) {
        engine::Settings::Get().Set("country", country);
        std::set<int> seen;
        // If both themes are equally likely, 40 draws that all agree have a chance of about 2 in
        // 10^12, so the random draw does not make this test flaky.
        for (int i = 0; i < 40; ++i) {
            MPlayerPrefs::DeleteKey("UITheme");
            GameSettings::SetDefaultUI();
            seen.insert(MPlayerPrefs::GetInt("UITheme"));
        }
        EXPECT_EQ(seen, (std::set<int>{0, 1})) << "country '" << country << "'";
    }
}

TEST_F(GameSettingsTest, SwitchesAndTheirDefaults) {
    EXPECT_FALSE(GameSettings::sound());
    EXPECT_FALSE(GameSettings::music());
    // Must come before vibrate(), because that getter writes the key when it is absent. The pair
    // of HasKey checks pins down this side effect.
    EXPECT_FALSE(MPlayerPrefs::HasKey("Vibrate_Switch"));
    EXPECT_TRUE(GameSettings::vibrate());
    EXPECT_TRUE(MPlayerPrefs::HasKey("Vibrate_Switch"));
    EXPECT_EQ(GameSettings::GetUITheme(), 0);
    EXPECT_TRUE(MPlayerPrefs::HasKey("UITheme"));

    GameSettings::DefaultSetting();
    EXPECT_TRUE(GameSettings::sound());
    EXPECT_FALSE(GameSettings::music());
    // Differs from the value read above: an absent key reads as on, but DefaultSetting stores off.
    EXPECT_FALSE(GameSettings::vibrate());
    EXPECT_TRUE(MPlayerPrefs::HasKey("Music On"));
    // Sound and music changes are reported; vibration is not.
    std::vector<analytics::FlurryMsg::Keyed> expected = {
        {"BasicInformation", "Voice", "ON"}, {"BasicInformation", "Music", "OFF"}};
    // Compares the whole queue, so the getters called earlier must not have reported anything
    // either.
    EXPECT_EQ(analytics::FlurryMsg::waitingList1, expected);
}
