// The failure panel in untimed play: continue clears the wrong taps and keeps
// the finds, retry starts over, skip moves on.
#include <gtest/gtest.h>

#include "play/PictureControl.h"
#include "state/GameCommon.h"
#include "support/PanelFixture.h"
#include "ui/FailPanel.h"

namespace {

using ui::FailPanel;

class FailPanelTest : public testsupport::PanelPlayTest {
protected:
    // Brings level play to a failure with known counts: two finds, then five wrong taps.
    // TimeLimitMode is cleared before Init so that the new round starts untimed.
    void Fail() {
        StartGame();
        WaitForAds();
        pc().TimeLimitMode = false;
        pc().Init(90);
        Frames(2);
        TapDiff(0);
        TapDiff(1);
        for (int i = 0; i < 5; ++i) {
            TapWorld(EmptySpot());
            Frames(2);
        }
        ASSERT_TRUE(FailPanel::single->node()->activeInHierarchy());
        ASSERT_FALSE(pc().isStart);
    }
};

TEST_F(FailPanelTest, ButtonsAppearOneAfterAnother) {
    Fail();
    FailPanel& p = *FailPanel::single;
    // The waits add up from the moment Fail returns: nothing at 0.2 s, continue by 0.45 s, skip by
    // 0.75 s but not yet retry, which is there by 2.45 s.
    Run(0.2);
    EXPECT_FALSE(p.continueAD->activeSelf());
    Run(0.25);
    EXPECT_TRUE(p.continueAD->activeSelf());
    EXPECT_FALSE(p.skipAD->activeSelf());
    Run(0.3);
    EXPECT_TRUE(p.skipAD->activeSelf());
    EXPECT_FALSE(p.retryBtn->activeSelf());
    Run(1.7);
    EXPECT_TRUE(p.retryBtn->activeSelf());
}

TEST_F(FailPanelTest, ContinueClearsWrongTapsAndKeepsFinds) {
    Fail();
    // Leaves time for the button to appear before it is pressed.
    Run(1.5);
    Press("FailPanel/ContinueAD");
    Frames(3);
    EXPECT_TRUE(pc().isStart);
    EXPECT_EQ(pc().wrongCount, 0);
    // The two finds made in Fail survive, while its five wrong taps are gone.
    EXPECT_EQ(pc().foundCount, 2);
    EXPECT_EQ(pc().level, 1);
}

TEST_F(FailPanelTest, SkipMovesToTheNextLevel) {
    Fail();
    Run(1.5);
    Press("FailPanel/SkipAD");
    Run(0.3);
    // The level in GameCommon and the level in play have to move on together.
    EXPECT_EQ(state::GameCommon::level(), 2);
    EXPECT_EQ(pc().level, 2);
    EXPECT_TRUE(pc().isStart);
}

TEST_F(FailPanelTest, RetryStartsTheSameLevelOver) {
    Fail();
    // Retry is the last button to appear, so this wait is longer than in the other tests.
    Run(4.0);
    Press("FailPanel/Retry");
    Frames(2);
    EXPECT_EQ(pc().level, 1);
    EXPECT_EQ(pc().foundCount, 0);
    EXPECT_EQ(pc().wrongCount, 0);
    EXPECT_TRUE(pc().isStart);
}

}  // namespace
