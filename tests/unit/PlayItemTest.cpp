// The paid item buttons: free counts and their defaults, prices, paying with
// free uses first and coins after, the shop guard, and each item's effect.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "play/HintItem.h"
#include "play/PictureControl.h"
#include "play/RightMark.h"
#include "play/Picture.h"
#include "play/SkipItem.h"
#include "play/TimeItem.h"
#include "play/Timeline.h"
#include "support/PlayFixture.h"
#include "ui/ShoppingPanel.h"

using namespace testsupport;

namespace {

// Writes free counts, coins and test groups to the preference store, starts the game, clicks the
// item buttons and reads back what was spent and what the item did. Clicks are direct OnClick
// calls, so nothing here depends on where a button lies. Values the level must see as it starts
// are written before StartGame. The accessors look the buttons up on each call and keep no
// pointer, which matters where a test loads the scene again.
class PlayItemTest : public PlayTest {
protected:
    engine::PreferenceStore& prefs() { return engine::PreferenceStore::Default(); }
    play::HintItem& hint() { return *play::HintItem::single; }
    play::TimeItem& time() { return *play::TimeItem::single; }
    play::InfiniteTimeItem& infinite() {
        // Found by node name. The lookup also returns inactive nodes, as the test of the two time
        // items relies on.
        return *engine->sceneRoot().FindDeep("InfiniteTimeItem")->GetComponent<play::InfiniteTimeItem>();
    }
    int Coins() { return prefs().GetInt("Total Coin"); }
};

}  // namespace

TEST_F(PlayItemTest, ANewPlayerStartsWithFiveHintsFiveTimesAndOneSkip) {
    StartGame();
    EXPECT_EQ(play::HintItem::freeCount(), 5);
    EXPECT_EQ(play::TimeItem::freeCount(), 5);
    EXPECT_EQ(play::SkipItem::freeCount(), 1);
    EXPECT_EQ(hint().freeCountText->text, "5");
    EXPECT_TRUE(hint().corner->activeSelf());
}

TEST_F(PlayItemTest, APlayerInTheGuideGroupStartsWithNone) {
    prefs().SetInt("TestGuide", 1);  // the "Guide" group
    prefs().SetInt("Level", 2);      // past the interactive guide's level
    StartGame();
    EXPECT_EQ(play::HintItem::freeCount(), 0);
    EXPECT_EQ(play::TimeItem::freeCount(), 0);
    EXPECT_EQ(play::SkipItem::freeCount(), 0);
    EXPECT_EQ(hint().priceText->text, "10");
    EXPECT_FALSE(hint().corner->activeSelf());
}

TEST_F(PlayItemTest, TheLastFreeHintIsSpentAndThePriceShowsAtOnce) {
    // One free use beside 50 coins: the first click must leave the coins alone, and the second
    // must take 10 and leave 40.
    prefs().SetInt("HintItem_FreeCount", 1);
    prefs().SetInt("Total Coin", 50);
    StartGame();
    hint().OnClick();
    EXPECT_EQ(pc().hintCount, 1);
    EXPECT_EQ(play::HintItem::freeCount(), 0);
    // No frame has run since the click, so OnClick itself must bring the price and the corner up
    // to date.
    EXPECT_EQ(hint().price, 10);
    EXPECT_EQ(hint().priceText->text, "10");
    EXPECT_FALSE(hint().corner->activeSelf());
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(prefs().GetInt("DailyTask_Jindu_HintItemUsed"), 1);
    hint().OnClick();  // now paid with coins
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(pc().hintCount, 2);
}

TEST_F(PlayItemTest, WithNineCoinsAndNoFreeHintsNothingIsChargedOrShown) {
    prefs().SetInt("HintItem_FreeCount", 0);
    // One coin short of the price of 10, the closest amount that must be refused.
    prefs().SetInt("Total Coin", 9);
    StartGame();
    hint().OnClick();
    Run(0.5);
    // The shop opens in place of the hint.
    EXPECT_TRUE(ui::ShoppingPanel::single->node()->activeSelf());
    EXPECT_EQ(Coins(), 9);
    EXPECT_EQ(pc().hintCount, 0);
    for (auto* m : pic(1).rightMark) EXPECT_FALSE(m->ishint);
}

TEST_F(PlayItemTest, WithEveryDifferenceFoundOrHintedTheHintChargesNothing) {
    StartGame();
    // Four of the five differences are found, so the first click hints the last one and takes a
    // free use, 5 to 4. The second has nothing left to hint and must cost nothing.
    for (int i = 0; i < 4; ++i) TapDiff(i);
    hint().OnClick();
    EXPECT_EQ(play::HintItem::freeCount(), 4);
    hint().OnClick();
    EXPECT_EQ(play::HintItem::freeCount(), 4);
    EXPECT_EQ(pc().hintCount, 1);
}

TEST_F(PlayItemTest, ExtraTimeAddsExactlyTenSecondsFreeFirstThenForFiveCoins) {
    prefs().SetInt("Timeitem_FreeCount", 1);
    prefs().SetInt("Total Coin", 20);
    StartGame();
    // Well below the limit, so neither addition can be cut short: 50, 60, then 70.
    play::Timeline::single->timeCount = 50;
    time().OnClick();
    EXPECT_FLOAT_EQ(play::Timeline::single->timeCount, 60);
    EXPECT_EQ(play::TimeItem::freeCount(), 0);
    EXPECT_TRUE(prefs().GetInt("TimeoutGuide") == 1);
    time().OnClick();
    EXPECT_FLOAT_EQ(play::Timeline::single->timeCount, 70);
    // Only the second click is paid for: 20 - 5 = 15.
    EXPECT_EQ(Coins(), 15);
}

TEST_F(PlayItemTest, InfiniteTimeDrawsOnTheSameFreeCount) {
    StartGame();
    infinite().OnClick();
    EXPECT_TRUE(play::Timeline::single->infinite);
    EXPECT_EQ(play::TimeItem::freeCount(), 4);
    // Read through the other button as well, to show that both time items share one count.
    EXPECT_EQ(infinite().freeCount(), 4);
}

TEST_F(PlayItemTest, WhichTimeItemShowsFollowsTheTimeItemTest) {
    for (int group : {0, 1}) {
        prefs().SetInt("TimeItemTest", group);
        StartGame();
        EXPECT_EQ(engine->sceneRoot().FindDeep("TimeItem")->activeSelf(), group == 0);
        EXPECT_EQ(engine->sceneRoot().FindDeep("InfiniteTimeItem")->activeSelf(), group == 1);
        // Loads the scene afresh, so that the next round starts with the other group's setting.
        engine->LoadScene("Game_1");
        Frames(6);
    }
}

TEST_F(PlayItemTest, BothSkipButtonsShowTheSharedFreeCount) {
    StartGame();
    play::SkipItem::SetFreeCount(3);
    // Each button gets its own SetPrice call before its label is read, as the count was changed
    // from outside.
    play::SkipItem::single->SetPrice();
    play::SpecialSkipItem::single->SetPrice();
    EXPECT_EQ(play::SkipItem::single->freeCountText->text, "3");
    EXPECT_EQ(play::SpecialSkipItem::single->freeCountText->text, "3");
    EXPECT_EQ(play::SpecialSkipItem::single->freeCount(), 3);
}

TEST_F(PlayItemTest, ItemsIgnoreTapsWhenTheLevelIsNotInPlay) {
    prefs().SetInt("Level", 41);  // past the list: the end cover
    StartGame();
    hint().OnClick();
    time().OnClick();
    EXPECT_EQ(play::HintItem::freeCount(), 5);
    EXPECT_EQ(play::TimeItem::freeCount(), 5);
    prefs().SetInt("Level", 2);
    // Starts a playable level in the same scene, so the clicks are tested both with no level to
    // play and after a win.
    pc().Init(90);
    FindAll();  // won: isStart is false
    hint().OnClick();
    EXPECT_EQ(play::HintItem::freeCount(), 5);
}
