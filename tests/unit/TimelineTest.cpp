// The level timer: countdown and time-out, added and removed seconds with the
// cap, pause, infinite time, the special clock's text, and the quick-win task.
#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "play/PictureControl.h"
#include "play/TimeItem.h"
#include "play/Timeline.h"
#include "support/PlayFixture.h"

using namespace testsupport;

namespace {

class TimelineTest : public PlayTest {
protected:
    play::Timeline& timer() { return *play::Timeline::single; }
};

}  // namespace

TEST(SpecialTimeline, FormatTimeWritesTwoDigitFields) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The hour field appears from 3600 s up: 3725 s is 1 h, 2 min and 5 s and reads "01:02:05",
    // while 180 s reads "03:00" with no leading "00:".
    for (const Case& c : {Case{3600, "01:00:00"}, Case{59, "00:59"}, Case{61, "01:01"}, Case{0, "00:00"},
                          Case{180, "03:00"}, Case{3725, "01:02:05"}})
        EXPECT_EQ(play::SpecialTimeline::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(TimelineTest, TheSpecialClockRoundsUpToTheNextWholeSecond) {
    StartGame();
    auto* st = timer().special->GetComponent<play::SpecialTimeline>();
    ASSERT_NE(st, nullptr);
    // A started second counts as a whole one, so 89.3 becomes 90 and reads 01:30. The exact 89.0
    // below must stay 01:29, which rules out simply adding one.
    st->SetTime(89.3f);
    EXPECT_EQ(st->timetext->text, "01:30");
    st->SetTime(89.0f);
    EXPECT_EQ(st->timetext->text, "01:29");
}

TEST_F(TimelineTest, WithoutTapsTheLevelTimesOutAtNinetySeconds) {
    StartGame();
    Run(89.9);
    EXPECT_TRUE(pc().isStart);
    EXPECT_NEAR(timer().timeCount, 0.1, 0.05);
    // Crosses zero by about 0.05 s; the time must stop at 0 and not go below it.
    Run(0.15);
    EXPECT_FALSE(pc().isStart);
    EXPECT_FLOAT_EQ(timer().timeCount, 0);
    EXPECT_TRUE(timer().pause);
}

TEST_F(TimelineTest, AWrongTapAtFourSecondsLeftEndsTheLevelOnTheNextFrame) {
    StartGame();
    // A wrong tap costs 6 s, so 4 s left would become -2; the count is held at 0 and the next
    // frame ends the level.
    timer().timeCount = 4;
    TapWorld(EmptySpot());
    Frames(1);
    EXPECT_FALSE(pc().isStart);
    EXPECT_FLOAT_EQ(timer().timeCount, 0);
}

TEST_F(TimelineTest, PausedTheTimerStandsStillAndTheBarFollowsTheTime) {
    StartGame();
    timer().SetPause(true);
    float t = timer().timeCount;
    Run(5);
    EXPECT_FLOAT_EQ(timer().timeCount, t);
    timer().SetPause(false);
    // Set by hand so the bar's value can be worked out: after one second 44 of 90 s are left,
    // about 0.489.
    timer().timeCount = 45;
    Run(1);
    EXPECT_NEAR(timer().progressImg->fillAmount, 44.f / 90, 0.01);
}

TEST_F(TimelineTest, InfiniteTimeFillsTheBarAndIgnoresFindsAndWrongTaps) {
    StartGame();
    timer().timeCount = 30;
    pc().InfiniteTime(10);
    // Starting infinite time also refills the clock, here from 30 s to the full 90.
    EXPECT_FLOAT_EQ(timer().timeCount, 90);
    // Taken before the taps: a wrong tap and a find would both move the clock or its limit in
    // normal play.
    float limit = timer().actual_limit;
    TapWorld(EmptySpot());
    TapDiff(0);
    Run(3);
    EXPECT_FLOAT_EQ(timer().timeCount, 90);
    EXPECT_FLOAT_EQ(timer().actual_limit, limit);
    EXPECT_NEAR(timer().progressImg->fillAmount, 1, 0.001);
    EXPECT_FLOAT_EQ(timer().efxImg->color.a, 0);
    // The next level counts down again.
    pc().Init(90);
    EXPECT_FALSE(timer().infinite);
    Run(1);
    EXPECT_LT(timer().timeCount, 90);
}

TEST_F(TimelineTest, AQuickWinCountsForTheDailyTaskASlowOneDoesNot) {
    auto& prefs = engine::PreferenceStore::Default();
    StartGame();
    // A win after 25 s raises the task's counter to 1. The second win, after 31 s, must leave it
    // there, so the limit lies between the two.
    Run(25);
    FindAll();
    EXPECT_EQ(prefs.GetInt("DailyTask_Jindu_LimitTimeClear"), 1);
    Run(2.1);
    CloseResult();
    pc().Init(90);
    Run(31);
    FindAll();
    EXPECT_EQ(prefs.GetInt("DailyTask_Jindu_LimitTimeClear"), 1);
}

TEST_F(TimelineTest, PassedTimeIsTheTimeUsedWhenNoSecondIsCappedAway) {
    StartGame();
    // With 180 s the sum stays below the full time: 180 - 10 - 30 + 30 = 170, so the cap has
    // nothing to cut off.
    pc().Init(180);
    double t0 = engine->time.time;
    Run(10);
    for (int i = 0; i < 5; ++i) TapWorld(EmptySpot());  // 30 s taken away
    FindAll();                                          // and given back
    EXPECT_NEAR(timer().passedTime, engine->time.time - t0, 0.05);
}

TEST_F(TimelineTest, TheFirstTimeThreeSecondsAreLeftTheTimeOutGuideStopsTheClock) {
    // Without the stored key the guide counts as not yet shown. It has to go before the clock gets
    // down to 3 s.
    engine::PreferenceStore::Default().DeleteKey("TimeoutGuide");
    StartGame();
    // A free clock would read 2 s here; the guide has held it at 3.
    Run(88);
    EXPECT_TRUE(timer().pause);  // stopped at 3 s, waiting for a time item
    EXPECT_NEAR(timer().timeCount, 3, 0.05);
    Run(5);
    EXPECT_TRUE(pc().isStart);
    play::TimeItem::single->OnClick();  // +10 s and the guide goes
    EXPECT_FALSE(timer().pause);
    // 3 s left and 10 s added make 13, so 13.2 s runs past the end.
    Run(13.2);
    EXPECT_FALSE(pc().isStart);
    // Never again in this install.
    pc().Init(90);
    // If the guide came up again, the clock would stop at 3 s and the level would still be
    // running.
    Run(90.2);
    EXPECT_FALSE(pc().isStart);
}
