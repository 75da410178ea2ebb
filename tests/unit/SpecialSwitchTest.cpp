// Leaving a special level through the level title: the switch panel, its yes
// and no, and the special number left as it was.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "modes/SpecialSwitch.h"
#include "play/LevelText.h"
#include "play/PictureControl.h"
#include "support/PlayFixture.h"
#include "ui/PanelManager.h"

using namespace testsupport;

namespace {

class SpecialSwitchTest : public PlayTest {
protected:
    // The preferences are written before StartGame so the game starts with them in place. Level 11
    // and special number 3 differ, so a title of "3" or "11" shows which of the two is being read.
    void StartSpecial() {
        engine::PreferenceStore::Default().SetInt("Level", 11);
        engine::PreferenceStore::Default().SetInt("SpecialPictureCount", 3);
        engine::PreferenceStore::Default().SetInt("SpecialLevel", 3);
        StartGame();
        pc().SetSpecialLevel(true);
        pc().InitSpecialLevel(180);
    }
};

}  // namespace

TEST_F(SpecialSwitchTest, TheTitleReadsSpecialWithABackButtonInPlaceOfPause) {
    StartSpecial();
    auto* lt = play::LevelText::single;
    EXPECT_TRUE(lt->isSpecial);
    EXPECT_EQ(lt->leveltext->text, "3");
    EXPECT_TRUE(lt->backBtn->activeSelf());
    EXPECT_FALSE(lt->pauseBtn->activeSelf());
    // Both buttons share one position, so exactly one of them may be active at a time.
    EXPECT_EQ(lt->backBtn->localPosition, lt->pauseBtn->localPosition);
    pc().SkipThisSpecialLevel(false);
    EXPECT_FALSE(lt->isSpecial);
    EXPECT_EQ(lt->leveltext->text, "11");
    EXPECT_FALSE(lt->backBtn->activeSelf());
}

TEST_F(SpecialSwitchTest, YesLeavesTheSpecialLevelWithoutAdvancingIt) {
    StartSpecial();
    ASSERT_NE(modes::SpecialSwitch::single, nullptr);
    // The handler is called directly, without the panel being opened first.
    modes::SpecialSwitch::single->OnClickYes();
    EXPECT_FALSE(pc().isSpecialLevel);
    EXPECT_EQ(pc().level, 11);
    EXPECT_EQ(pc().difCount, 5);
    // The stored special number is still 3 and the normal level still 11, so leaving through yes
    // counts as progress in neither.
    EXPECT_EQ(engine::PreferenceStore::Default().GetInt("SpecialLevel"), 3);
}

TEST_F(SpecialSwitchTest, TheTitleOpensThePanelOnlyInASpecialLevel) {
    engine::PreferenceStore::Default().SetInt("Level", 11);
    // StartSpecial is not used here because the first click has to come in a normal level.
    StartGame();
    ASSERT_NE(ui::PanelManager::single, nullptr) << "the game scene has a panel manager";
    play::LevelText::single->OnClick();
    // Half a second gives a panel time to appear; checking at once could pass merely because it
    // had not opened yet.
    Run(0.5);
    EXPECT_FALSE(modes::SpecialSwitch::single->node()->activeSelf());
    pc().SetSpecialLevel(true);
    pc().InitSpecialLevel(180);
    play::LevelText::single->OnClick();
    Run(0.5);
    EXPECT_TRUE(modes::SpecialSwitch::single->node()->activeSelf());
    modes::SpecialSwitch::single->OnClickNo();
    Run(0.5);
    EXPECT_FALSE(modes::SpecialSwitch::single->node()->activeSelf());
    // No only closes the panel; the special level goes on.
    EXPECT_TRUE(pc().isSpecialLevel);
}
