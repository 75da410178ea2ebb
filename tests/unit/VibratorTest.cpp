// Vibration follows its switch; a store without the switch counts as on.
#include "presentation/Vibrator.h"

#include <gtest/gtest.h>

#include "platform/Vibration.h"
#include "state/GameSettings.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

namespace {

class VibratorTest : public testsupport::StateTest {};

TEST_F(VibratorTest, OnlyWhenTheSwitchIsOn) {
    int before = platform::VibrationCount();
    presentation::Vibrator::Vibrate(100);  // no switch stored yet: on
    EXPECT_EQ(platform::VibrationCount(), before + 1);
    EXPECT_EQ(platform::LastVibration(), 100);
    EXPECT_TRUE(state::MPlayerPrefs::HasKey("Vibrate_Switch"));
    state::GameSettings::SetVibrateSwitch(false);
    presentation::Vibrator::Vibrate(200);
    EXPECT_EQ(platform::VibrationCount(), before + 1);
    state::GameSettings::SetVibrateSwitch(true);
    presentation::Vibrator::Vibrate(200);
    EXPECT_EQ(platform::VibrationCount(), before + 2);
    EXPECT_EQ(platform::LastVibration(), 200);
}

}  // namespace
