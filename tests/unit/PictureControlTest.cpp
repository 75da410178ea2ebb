// The play controller: level start, wrong-tap limit, the win sequence and
// what it records, special unlocks, milestones, skips, hints, time-out and the
// end cover.
#include <gtest/gtest.h>

#include "analytics/FlurryMsg.h"
#include "engine/PreferenceStore.h"
#include "play/Difference.h"
#include "play/FoundCounter.h"
#include "play/Picture.h"
#include "play/PictureControl.h"
#include "play/PictureScale.h"
#include "play/RightMark.h"
#include "play/Timeline.h"
#include "state/GameCommon.h"
#include "support/PlayFixture.h"
#include "ui/FailPanel.h"
#include "ui/SuccessPanel.h"

using namespace testsupport;

namespace {

class PictureControlTest : public PlayTest {
protected:
    engine::PreferenceStore& prefs() { return engine::PreferenceStore::Default(); }
    void StartAt(int level) {
        // The level has to be stored before StartGame, because the controller takes its level from
        // this preference when it starts.
        prefs().SetInt("Level", level);
        StartGame();
    }
    int Pref(const std::string& key) { return prefs().GetInt(key); }
    // Reports of the second analytics service, sent or still waiting for it.
    int CountReports(const std::string& needle) {
        // Sent lines and waiting entries are added up, so the count does not depend on whether the
        // service was ready when the report was made.
        int n = 0;
        for (auto& l : SentLines("firebase"))
            if (l.find(needle) != std::string::npos) ++n;
        for (auto& [event, key, value] : analytics::FlurryMsg::waitingList1)
            if ((event + " " + key + " " + value).find(needle) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(PictureControlTest, ALevelStartsWithEverythingReset) {
    StartAt(3);
    EXPECT_TRUE(pc().isStart);
    EXPECT_EQ(pc().level, 3);
    EXPECT_EQ(pc().pictureID, "lv3");
    EXPECT_EQ(pc().difCount, 5);
    EXPECT_TRUE(pc().Fcounter->node()->activeSelf());
    EXPECT_FALSE(pc().SFcounter->node()->activeSelf());
    EXPECT_FALSE(pc().endcover->activeSelf());
    EXPECT_FLOAT_EQ(pc().timeline->limitTime, 90);
    EXPECT_FALSE(pc().timeline->pause);
    // Each picture has ten marks, enough for a special level. A normal level shows only the first
    // five.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pic(1).rightMark[size_t(i)]->node()->activeSelf(), i < 5);
}

TEST_F(PictureControlTest, UntimedPlayFailsOnTheFifthWrongTapTimedPlayOnlyCostsTime) {
    StartGame();
    pc().TimeLimitMode = false;
    for (int i = 1; i <= 4; ++i) {
        TapWorld(EmptySpot());
        EXPECT_TRUE(pc().isStart) << i;
    }
    TapWorld(EmptySpot());
    EXPECT_EQ(pc().wrongCount, 5);
    EXPECT_FALSE(pc().isStart);
    Run(0.5);
    EXPECT_TRUE(ui::FailPanel::single->node()->activeSelf());

    pc().TimeLimitMode = true;
    CloseResult();
    pc().Init(90);
    pc().timeline->timeCount = 80;
    for (int i = 0; i < 7; ++i) TapWorld(EmptySpot());
    EXPECT_TRUE(pc().isStart);
    EXPECT_EQ(pc().wrongCount, 7);
    // Each wrong tap costs 6 s, so seven cost 42. The tolerance covers the frames that pass while
    // tapping. Seven taps also go beyond the limit of five that ends untimed play.
    EXPECT_NEAR(pc().timeline->timeCount, 80 - 42, 0.3);
}

TEST_F(PictureControlTest, AWinStoresProgressAtOnceAndRewardsTwoSecondsLater) {
    prefs().SetInt("RatePanelOpenCount", 1);  // level 4's rating prompt was answered
    StartAt(4);
    FindAll();
    EXPECT_FALSE(pc().isStart);
    EXPECT_TRUE(pc().timeline->pause);
    // The next level is stored without waiting for a frame, while the controller's own level stays
    // at 4 until Init is called.
    EXPECT_EQ(Pref("Level"), 5);
    EXPECT_EQ(Pref("Total_LevelPass"), 1);
    EXPECT_EQ(Pref("DailyTask_Jindu_LevelCompleted"), 1);
    EXPECT_FALSE(prefs().HasKey("Reward Bonus"));
    Run(2.1);
    EXPECT_EQ(Pref("Reward Bonus"), 1);
    // The next level starts only when asked.
    EXPECT_EQ(pc().level, 4);
    pc().Init(90);
    EXPECT_EQ(pc().level, 5);
    EXPECT_EQ(pc().foundCount, 0);
}

TEST_F(PictureControlTest, WinningATenthLevelUnlocksOneSpecialLevel) {
    struct Case {
        int level;
        int unlockedBefore;
        int unlockedAfter;
    };
    // Level 10 raises the count from 0 to 1, level 11 is no tenth level and leaves it, and level
    // 20 cannot push it past the 3 special levels there are.
    const Case cases[] = {{10, 0, 1}, {11, 1, 1}, {20, 3, 3} /* the special list holds 3 */};
    for (const Case& c : cases) {
        prefs().SetInt("SpecialPictureCount", c.unlockedBefore);
        prefs().SetInt("Level", c.level);
        // Only the first case loads the game. Later ones reuse the controller, and Init picks up
        // the level just stored.
        if (!play::PictureControl::single) StartGame();
        else pc().Init(90);
        FindAll();
        EXPECT_EQ(Pref("SpecialPictureCount"), c.unlockedAfter) << c.level;
        Run(2.1);
        CloseResult();
    }
}

TEST_F(PictureControlTest, MilestoneLevelFifteenChecksTheCountsAndResetsThem) {
    struct Case {
        int passes, ads;
        bool sent;
    };
    // The check comes before the current win is counted: with 9 stored the event is not sent,
    // although this win makes 10. The failing case must come first, because the key stays in the
    // store once it is written.
    for (const Case& c : {Case{9, 2, false}, Case{10, 2, true}}) {
        prefs().SetInt("Total_LevelPass", c.passes);
        prefs().SetInt("Total_AdsCount", c.ads);
        prefs().SetInt("Level", 15);
        if (!play::PictureControl::single) StartGame();
        else pc().Init(90);
        FindAll();
        EXPECT_EQ(prefs().HasKey("AdjustEvent_y5k27d"), c.sent) << c.passes;
        // Counted after the reset: the milestone level itself.
        EXPECT_EQ(Pref("Total_LevelPass"), 1) << c.passes;
        EXPECT_EQ(Pref("Total_AdsCount"), 0) << c.passes;
        Run(2.1);
        CloseResult();
    }
}

TEST_F(PictureControlTest, SkippingLevelThirtyUnlocksChecksTheMilestoneAndStartsThirtyOne) {
    prefs().SetInt("Total_LevelPass", 10);
    prefs().SetInt("Total_AdsCount", 2);
    StartAt(30);
    // A skip takes the same unlock and milestone steps as a win, but starts the next level within
    // the call instead of waiting for Init.
    pc().SkipThisLevel();
    EXPECT_TRUE(prefs().HasKey("AdjustEvent_k3vq7e"));
    EXPECT_EQ(Pref("SpecialPictureCount"), 1);
    EXPECT_EQ(Pref("Level"), 31);
    EXPECT_EQ(pc().level, 31);
    EXPECT_TRUE(pc().isStart);
    // No level-passed report and no daily task for a skip.
    EXPECT_EQ(Pref("DailyTask_Jindu_LevelCompleted"), 0);
}

TEST_F(PictureControlTest, TheDelayedSkipStartsTheNextLevelAfterAFifthOfASecond) {
    StartAt(2);
    pc().SkipThisLevel_Delay();
    // Progress is stored at once and only the start of the level is delayed: after 0.1 s the
    // controller is still on 2, after 0.25 s it is on 3.
    EXPECT_EQ(Pref("Level"), 3);
    Run(0.1);
    EXPECT_EQ(pc().level, 2);
    Run(0.15);
    EXPECT_EQ(pc().level, 3);
}

TEST_F(PictureControlTest, HintsGoToTheFirstUnfoundUnhintedDifferenceUntilNoneIsLeft) {
    StartGame();
    TapDiff(0);
    pc().ShowHint();
    // Difference 0 is already found, so the hint falls on 1, and it is marked in both pictures.
    EXPECT_TRUE(pic(1).rightMark[1]->ishint);
    EXPECT_TRUE(pic(2).rightMark[1]->ishint);
    EXPECT_EQ(pc().hintCount, 1);
    pc().ShowHint();
    EXPECT_TRUE(pic(1).rightMark[2]->ishint);
    // A find elsewhere still answers one hint. (Finds straight on the
    // differences: the guide's spotlight takes taps only on the hinted one.)
    pic(1).differences[4]->OnClick();
    // Two hints were out. Finding 4, which had none, lowers the count to 1, and finding 1 lowers
    // it to 0.
    EXPECT_EQ(pc().hintCount, 1);
    pic(1).differences[1]->OnClick();
    EXPECT_EQ(pc().hintCount, 0);
    EXPECT_FALSE(pic(1).rightMark[1]->ishint);
    pc().ShowHint();  // 3 is the only one left
    // Difference 2 is unfound but still carries its hint, so it is passed over even though
    // hintCount has reached 0.
    EXPECT_TRUE(pic(1).rightMark[3]->ishint);
}

TEST_F(PictureControlTest, ZoomIsResetBeforeAHint) {
    StartGame();
    pic(1).pictureScale->Enlarge(2);
    pc().ShowHint();
    EXPECT_FLOAT_EQ(pic(1).pictureScale->scale(), 1);
}

TEST_F(PictureControlTest, TimeRunningOutEndsTheLevel) {
    StartGame();
    Run(89.5);
    EXPECT_TRUE(pc().isStart);
    // 90.1 s in all, just over the 90 s limit. The time left must stop at exactly 0 and not go
    // negative.
    Run(0.6);
    EXPECT_FALSE(pc().isStart);
    EXPECT_FLOAT_EQ(pc().timeline->timeCount, 0);
    EXPECT_TRUE(pc().timeline->pause);
}

TEST_F(PictureControlTest, PastTheLastLevelTheEndCoverShowsAndNothingPlays) {
    // The last level is 40, so a stored 41 means that every normal level is done.
    StartAt(41);
    EXPECT_TRUE(pc().endcover->activeSelf());
    EXPECT_FALSE(pc().isStart);
    EXPECT_TRUE(pc().timeline->pause);
    TapWorld(EmptySpot());
    EXPECT_EQ(pc().wrongCount, 0);
}

TEST_F(PictureControlTest, SkippingTheLastLevelLeavesNothingPlayableUnderTheEndCover) {
    StartAt(40);
    pc().SkipThisLevel();
    ASSERT_TRUE(pc().endcover->activeSelf());
    EXPECT_FALSE(pc().isStart);
    // The skipped level's pictures and differences lie under the cover.
    TapWorld(EmptySpot());
    EXPECT_EQ(pc().wrongCount, 0);
    for (int i = 0; i < 5; ++i) TapDiff(i);
    EXPECT_EQ(pc().foundCount, 0);
    EXPECT_EQ(Pref("Level"), 41);
}

TEST_F(PictureControlTest, ASpecialLevelPlaysTenDifferencesAgainstThreeMinutes) {
    prefs().SetInt("SpecialPictureCount", 1);
    StartAt(11);
    // The mode is switched before the level is set up, and the tests here keep to that order.
    pc().SetSpecialLevel(true);
    pc().InitSpecialLevel(180);
    EXPECT_EQ(pc().difCount, 10);
    EXPECT_EQ(pc().pictureID, "sp1");
    EXPECT_TRUE(pc().SFcounter->node()->activeSelf());
    EXPECT_FALSE(pc().Fcounter->node()->activeSelf());
    EXPECT_FLOAT_EQ(pc().timeline->limitTime, 180);
    EXPECT_TRUE(pc().timeline->special->activeSelf());
    EXPECT_FALSE(pc().timeline->normal->activeSelf());
    EXPECT_FALSE(pc().skipItem->activeSelf());
    EXPECT_TRUE(pc().specialSkipItem->activeSelf());
    FindAll();
    // A special win moves only SpecialLevel on. The normal level, the number of unlocked special
    // levels and the daily task stay as they were, but the bonus is still given after two seconds.
    EXPECT_EQ(Pref("SpecialLevel"), 2);
    EXPECT_EQ(Pref("Level"), 11);
    EXPECT_EQ(Pref("SpecialPictureCount"), 1);
    EXPECT_EQ(Pref("DailyTask_Jindu_LevelCompleted"), 0);
    Run(2.1);
    EXPECT_EQ(Pref("Reward Bonus"), 1);
}

TEST_F(PictureControlTest, LeavingAWonSpecialLevelBeforeItsPanelKeepsTheWinOutOfTheNextLevel) {
    prefs().SetInt("SpecialPictureCount", 1);
    StartAt(11);
    pc().SetSpecialLevel(true);
    pc().InitSpecialLevel(180);
    FindAll();
    // The title's back button still works in the two seconds before the panel.
    Run(0.2);
    // False leaves without advancing and starts the normal level while the win sequence is still
    // pending.
    pc().SkipThisSpecialLevel(false);
    ASSERT_TRUE(pc().isStart);
    // Outlasts the two-second delay. If the old win were still to fire, it would show the success
    // panel and pause the new level.
    Run(2.1);
    EXPECT_TRUE(pc().isStart);
    EXPECT_FALSE(ui::SuccessPanel::single->node()->activeSelf());
    EXPECT_FALSE(pc().timeline->pause);
}

TEST_F(PictureControlTest, ASpecialWinAfterAMilestoneDoesNotCheckThatMilestoneAgain) {
    prefs().SetInt("Total_LevelPass", 10);
    prefs().SetInt("Total_AdsCount", 2);
    prefs().SetInt("SpecialPictureCount", 2);
    StartAt(30);
    FindAll();
    ASSERT_TRUE(prefs().HasKey("AdjustEvent_k3vq7e"));
    int statusReports = CountReports("levelcomplete30");
    // Without at least one report the later comparison would pass trivially as 0 equal to 0.
    ASSERT_GT(statusReports, 0);
    Run(2.1);
    CloseResult();
    pc().SetSpecialLevel(true);
    pc().InitSpecialLevel(180);
    FindAll();
    EXPECT_EQ(CountReports("levelcomplete30"), statusReports);
    // The 1 comes from winning level 30 after its reset. The special win adds nothing to it.
    EXPECT_EQ(Pref("Total_LevelPass"), 1);
}

TEST_F(PictureControlTest, SkippingASpecialLevelAdvancesItLeavingItDoesNot) {
    prefs().SetInt("SpecialPictureCount", 3);
    prefs().SetInt("SpecialLevel", 2);
    StartAt(21);
    // Leaving goes first and keeps SpecialLevel at 2, then the real skip takes it to 3. Both
    // return to normal level 21 with its five differences.
    for (bool truly : {false, true}) {
        pc().SetSpecialLevel(true);
        pc().InitSpecialLevel(180);
        pc().SkipThisSpecialLevel(truly);
        EXPECT_FALSE(pc().isSpecialLevel);
        EXPECT_EQ(pc().difCount, 5);
        EXPECT_EQ(pc().level, 21);
        EXPECT_EQ(Pref("SpecialLevel"), truly ? 3 : 2);
    }
}
