// The time-out panel in the real game scene: continue adds exactly 45 s,
// infinite time for its test group, restart starts the level over.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/FlurryMsg.h"
#include "play/PictureControl.h"
#include "play/Timeline.h"
#include "state/MPlayerPrefs.h"
#include "support/PanelFixture.h"
#include "ui/TimeoutPanel.h"

namespace {

using ui::TimeoutPanel;

class TimeoutPanelTest : public testsupport::PanelPlayTest {
protected:
    // Brings the scene to an open time-out panel. The one difference found on the way lets the
    // tests tell a continued level (foundCount 1) from a restarted one (foundCount 0).
    void TimeOut() {
        StartGame();
        WaitForAds();
        TapDiff(0);
        Run(91);
        ASSERT_TRUE(TimeoutPanel::single->node()->activeInHierarchy());
        ASSERT_FALSE(pc().isStart);
        Run(0.5);
    }
    play::Timeline& timeline() { return *play::Timeline::single; }
    // Looks for an entry whose event, key and value all match, anywhere in the queue.
    static bool Queued(const std::string& event, const std::string& key, const std::string& value) {
        auto& q = analytics::FlurryMsg::waitingList1;
        return std::find(q.begin(), q.end(), analytics::FlurryMsg::Keyed{event, key, value}) != q.end();
    }
};

TEST_F(TimeoutPanelTest, ContinueAddsExactly45Seconds) {
    TimeOut();
    // The clock stands at zero before the press, so the 45 s read afterwards are exactly what the
    // button added.
    EXPECT_NEAR(timeline().timeCount, 0.f, 1e-3);
    EXPECT_FALSE(Find("TimeoutPanel/InfiniteTime")->activeSelf());
    Press("TimeoutPanel/ContinueAD");
    Frames(3);
    // The tolerance covers the few frames in which the clock is already running again.
    EXPECT_NEAR(timeline().timeCount, 45.f, 0.05f);
    EXPECT_TRUE(pc().isStart);
    EXPECT_FALSE(timeline().pause);
    EXPECT_TRUE(pc().picture_1 && pc().foundCount == 1);  // the same level goes on
    EXPECT_TRUE(Queued("VideoAdsSource", "Click", "Failed"));
    EXPECT_TRUE(Queued("VideoAdsSource", "Done", "Failed"));
    Run(0.5);
    EXPECT_FALSE(TimeoutPanel::single->node()->activeInHierarchy());
}

TEST_F(TimeoutPanelTest, InfiniteGroupStopsTheClock) {
    // Set before TimeOut(), so the panel opens already in the group that gets InfiniteTime in
    // place of ContinueAD.
    state::MPlayerPrefs::SetInt("TimeItemTest", 1);
    TimeOut();
    EXPECT_FALSE(Find("TimeoutPanel/ContinueAD")->activeSelf());
    Press("TimeoutPanel/InfiniteTime");
    Frames(3);
    EXPECT_TRUE(timeline().infinite);
    EXPECT_TRUE(pc().isStart);
    float before = timeline().timeCount;
    Run(5);
    // A running clock would have lost 5 s by now.
    EXPECT_GE(timeline().timeCount, before);
}

TEST_F(TimeoutPanelTest, RestartStartsTheLevelOverAfterTheSlide) {
    TimeOut();
    Press("TimeoutPanel/Restart");
    Run(0.2);
    // The press alone does not start the level: it is still stopped after 0.2 s and runs by 0.5 s.
    EXPECT_FALSE(pc().isStart);
    Run(0.3);
    EXPECT_TRUE(pc().isStart);
    EXPECT_EQ(pc().foundCount, 0);
    // The level began somewhere in the last 0.3 s, so slightly less than 90 s may be left.
    EXPECT_NEAR(timeline().timeCount, 90.f, 0.5f);
}

}  // namespace
