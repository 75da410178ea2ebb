// The coin counter: the balance is stored at once and the display counts
// towards it, giving way to a newer change; the flying coins.
#include <gtest/gtest.h>

#include "state/GameCommon.h"
#include "support/PanelFixture.h"
#include "ui/CoinPanel.h"
#include "ui/Theme_CoinAnim.h"

namespace {

using state::GameCommon;
using ui::CoinPanel;

class CoinPanelTest : public testsupport::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The quarter is static and would carry over from an earlier test; the burst test relies
        // on starting at the first one.
        ui::Theme_CoinAnim::quadrant = 0;
        engine::Node* bar = canvas->AddChild("Top");
        counter = ui::BuildCoinCounter(*bar, 0);
        Frames(1);
        coins = CoinPanel::single;
        ASSERT_NE(coins, nullptr);
    }
    int FlyingCoins() const {
        int n = 0;
        // The coins are children of the counter. Those already marked destroyed may still be in
        // the list, so they are not counted.
        for (auto& c : counter->children())
            if (c->name == "FlyingCoin" && !c->destroyed()) ++n;
        return n;
    }
    engine::Node* counter = nullptr;
    CoinPanel* coins = nullptr;
};

TEST_F(CoinPanelTest, SpendingCountsDownInTenSteps) {
    GameCommon::SetCoin(57);
    coins->UpdateCoin();
    coins->SpendCoin(10);
    EXPECT_EQ(GameCommon::totalCoin(), 47);  // at once
    // The first step is taken at once, so the display already reads 56. Nine waits of 0.05 s then
    // bring it to 47, ten steps in all.
    std::vector<int> seen{coins->shown()};
    for (int i = 0; i < 9; ++i) {
        Run(0.05);
        seen.push_back(coins->shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{56, 55, 54, 53, 52, 51, 50, 49, 48, 47}));
    Run(0.2);
    EXPECT_EQ(coins->shown(), 47);
}

TEST_F(CoinPanelTest, OverlappingGrantsEndOnTheStoredBalance) {
    // The balance starts at 50, so this makes 60 and the next grant 80.
    coins->AddCoin_New(10);
    EXPECT_EQ(GameCommon::totalCoin(), 60);
    Run(1.9);  // the first count has begun
    EXPECT_GT(coins->shown(), 50);
    // This lands while the first count is still running. The display must finish on 80 and not
    // stop at the older goal of 60.
    coins->AddCoin_New(20);
    EXPECT_EQ(GameCommon::totalCoin(), 80);
    Run(4);
    EXPECT_EQ(coins->shown(), 80);
}

TEST_F(CoinPanelTest, NewGrantFliesTenCoinsOldGrantOneACoin) {
    coins->AddCoin_New(20);
    EXPECT_EQ(FlyingCoins(), 10);
    Run(3.5);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(counter->parent()->name, "Top");  // back in its place

    engine::Node* chest = canvas->AddChild("Chest");
    coins->AddCoin_Old(20, chest);
    EXPECT_EQ(FlyingCoins(), 20);
    // While the coins fly the counter hangs under another parent.
    EXPECT_EQ(counter->parent()->name, "CoinHigh");
    Run(6);
    EXPECT_EQ(FlyingCoins(), 0);
    // Both grants of 20 are in: 50 + 20 + 20.
    EXPECT_EQ(GameCommon::totalCoin(), 90);
    EXPECT_EQ(coins->shown(), 90);
}

TEST_F(CoinPanelTest, BurstCyclesThroughTheFourQuarters) {
    using ui::Theme_CoinAnim;
    // Multiplying a point by its quarter's signs makes both coordinates non-negative. The second
    // round shows that the fourth quarter is followed by the first.
    const int signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int round = 0; round < 2; ++round)
        for (auto& s : signs) {
            engine::Vec2 p = Theme_CoinAnim::NextScatterPoint();
            EXPECT_GE(p.x * float(s[0]), 0.f);
            EXPECT_GE(p.y * float(s[1]), 0.f);
            EXPECT_LE(p.x * p.x + p.y * p.y, 4.f + 1e-4f);
        }
}

TEST_F(CoinPanelTest, CollectionPathDipsBelowTheTargetAndRisesIntoIt) {
    auto pts = ui::Theme_CoinAnim::ParabolaPoints({-200, -300}, {300, 800}, 5);
    ASSERT_EQ(pts.size(), 27u);
    EXPECT_EQ(pts[0], engine::Vec2(-200, -300));
    // Point 19 lies straight below the target by the third argument: 800 - 5 = 795. The seven
    // points after it lead up to 800.
    EXPECT_EQ(pts[19], engine::Vec2(300, 795));
    EXPECT_NEAR(pts.back().x, 300, 1e-4);
    EXPECT_NEAR(pts.back().y, 800, 1e-4);
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_GE(pts[i].y, pts[i - 1].y);
}

}  // namespace
