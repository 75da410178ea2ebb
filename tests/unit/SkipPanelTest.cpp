// The skip panel: a free use first, then the skip item's price in coins; a
// second confirm while it closes pays nothing.
#include <gtest/gtest.h>

#include "play/PictureControl.h"
#include "play/SkipItem.h"
#include "state/GameCommon.h"
#include "support/PanelFixture.h"
#include "ui/SkipPanel.h"

namespace {

using state::GameCommon;
using ui::SkipPanel;

class SkipPanelTest : public testsupport::PanelPlayTest {
protected:
    // Opens the panel through its button, as a player would, and gives it half a second to become
    // active.
    void OpenSkip() {
        Press("Bottom/Items/SkipItem");
        Run(0.5);
        ASSERT_TRUE(SkipPanel::single->active);
    }
};

TEST_F(SkipPanelTest, FreeUseFirstThenCoins) {
    StartGame();
    ASSERT_EQ(play::SkipItem::freeCount(), 1);
    OpenSkip();
    Press("SkipPanel/Yes");
    Frames(2);
    EXPECT_EQ(play::SkipItem::freeCount(), 0);
    // The free use paid for this skip, so the starting 50 coins are untouched.
    EXPECT_EQ(GameCommon::totalCoin(), 50);
    EXPECT_EQ(GameCommon::level(), 2);
    EXPECT_EQ(pc().level, 2);
    EXPECT_FALSE(SkipPanel::single->active);

    // Lets the closing panel and the new level settle before the button is pressed again.
    Run(0.5);
    OpenSkip();
    Press("SkipPanel/Yes");
    Frames(2);
    // No free use is left, so this skip costs 25: 50 - 25.
    EXPECT_EQ(GameCommon::totalCoin(), 25);
    EXPECT_EQ(GameCommon::level(), 3);
}

TEST_F(SkipPanelTest, SecondConfirmWhileClosingPaysNothing) {
    StartGame();
    OpenSkip();
    SkipPanel::single->NormalSkip();
    // Called directly, with no frame in between. If it counted, the level would be 3 and the coins
    // 25.
    SkipPanel::single->NormalSkip();
    Frames(2);
    EXPECT_EQ(GameCommon::level(), 2);
    EXPECT_EQ(play::SkipItem::freeCount(), 0);
    EXPECT_EQ(GameCommon::totalCoin(), 50);
}

}  // namespace
