/*
 * Checks how the level and ad counters decide whether a milestone sends its attribution token. The
 * tests fill the counters in GameCommon and call CheckMilestone. They then look at three places:
 * the queued analytics messages, the lines sent to the attribution client, and the stored flag for
 * that token. The flag and the queue outlive a single call, so a test that repeats a check has to
 * clear them or expect their effect.
 */
#include <gtest/gtest.h>

#include "analytics/AdjustEventReport.h"
#include "analytics/ServiceClients.h"
#include "analytics/FlurryMsg.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "support/StateFixture.h"

using analytics::AdjustEventReport;
using analytics::FlurryMsg;
using state::GameCommon;
using testsupport::SentLines;

class AdjustEventReportTest : public testsupport::StateTest {};

TEST_F(AdjustEventReportTest, MilestoneCheckByWhatWasShort) {
    struct Case { int levels, ads; bool pass; const char* cheat; };
    const Case cases[] = {
        {10, 2, true, nullptr}, {25, 9, true, nullptr}, {9, 2, false, "levelsnotenough"},
        {10, 1, false, "adsnotenough"}, {0, 0, false, "bothnotenough"},
    };
    // All rows run inside one test, so what the previous row left behind is cleared first. If the
    // flag from the passing 10/2 row stayed, the 25/9 row would send nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(c.ads) + " ads");
        FlurryMsg::waitingList1.clear();
        state::MPlayerPrefs::DeleteKey("AdjustEvent_y5k27d");
        analytics::AttributionClient::Get().log().ClearSent();
        GameCommon::Reset_LevelPass_N_AdsCount();
        GameCommon::AddTotalLevelPass(c.levels);
        GameCommon::AddTotalAdsCount(c.ads);

        // True here means that 15 is a known milestone, not that the counts were enough: the
        // 9-level row returns true as well, while 16 gives false below.
        EXPECT_TRUE(AdjustEventReport::CheckMilestone(15));
        std::vector<FlurryMsg::Keyed> expected;
        if (c.cheat) expected.push_back({"MaybeCheat", "levelcomplete15", c.cheat});
        expected.push_back({"AdjustStatus", "levelcomplete15", c.pass ? "yes" : "no"});
        // The comparison includes order: the message naming what was short comes before the yes/no
        // status.
        EXPECT_EQ(FlurryMsg::waitingList1, expected);
        EXPECT_EQ(SentLines("adjust"), c.pass ? std::vector<std::string>{"y5k27d"} : std::vector<std::string>{});
        EXPECT_EQ(state::MPlayerPrefs::GetBool("AdjustEvent_y5k27d"), c.pass);
        // Both counters start again either way.
        EXPECT_EQ(GameCommon::totalLevelPass(), 0);
        EXPECT_EQ(GameCommon::totalAdsCount(), 0);
    }
}

TEST_F(AdjustEventReportTest, TokensAreSentOncePerInstallation) {
    // The counters are filled again in the second round because a check sets them back to zero.
    // Both rounds therefore have the same counts, and the single token shows that the first
    // sending is remembered.
    for (int i = 0; i < 2; ++i) {
        GameCommon::AddTotalLevelPass(150);
        GameCommon::AddTotalAdsCount(30);
        EXPECT_TRUE(AdjustEventReport::CheckMilestone(750));
    }
    EXPECT_EQ(SentLines("adjust"), (std::vector<std::string>{"tuqhle"}));
    EXPECT_FALSE(AdjustEventReport::CheckMilestone(16));
    EXPECT_EQ(AdjustEventReport::Milestones().size(), 7u);
}
