// The purchaser: coin packs paid by the delivered product, with or without a
// counter on screen; purchases delivered again after a restart are paid once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "analytics/FlurryMsg.h"
#include "engine/Settings.h"
#include "platform/PurchaseStore.h"
#include "state/GameCommon.h"
#include "support/PanelFixture.h"
#include "ui/CoinPanel.h"
#include "ui/Purchaser.h"

namespace {

using state::GameCommon;
using ui::Purchaser;

// Purchases are confirmed automatically here, so a test only needs to buy and step frames.
class PurchaserTest : public testsupport::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        engine::Settings::Get().Set("purchase_auto_confirm", "1");
    }
    // The purchaser initialises over several frames, so they are stepped before its state is
    // checked.
    void StartPurchaser() {
        ui::EnsurePurchaser();
        Frames(3);
        ASSERT_NE(Purchaser::_instance, nullptr);
        ASSERT_TRUE(Purchaser::_instance->IsInitialized());
    }
    // A new run of the app: a fresh engine, the store and purchaser made again.
    void Restart() {
        // Reset comes first because make_unique would otherwise build the new engine while the old
        // one still exists. The canvas came from the old engine, so it has to be made again too.
        engine.reset();
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        engine->screenSize = {1080, 1920};
        canvas = engine->CreateCanvas("MainCanvas", 0);
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->tag = "maincanvas";
        StartPurchaser();
    }
    // Replaces the store's pending file with a JSON array of product and transaction pairs. Call
    // it before StartPurchaser or Restart, since pending purchases are delivered at start.
    void WritePending(const std::vector<std::pair<std::string, std::string>>& list) {
        nlohmann::json j = nlohmann::json::array();
        for (auto& [product, tx] : list) j.push_back({{"product", product}, {"transaction", tx}});
        std::ofstream(data / platform::PurchaseStore::kPendingFile) << j.dump();
    }
    size_t Pending() { return Purchaser::_instance->store->PendingPurchases().size(); }
    // Counts matching events in a static queue, which outlives the engine, so the number covers
    // all runs within a test.
    static int Reports(const std::string& item) {
        auto& q = analytics::FlurryMsg::waitingList1;
        return int(std::count(q.begin(), q.end(), analytics::FlurryMsg::Keyed{"InAppPurchase", "item", item}));
    }
};

TEST_F(PurchaserTest, PackTableMapsStoreIdsToCoins) {
    StartPurchaser();
    const int coins[] = {50, 120, 350, 800, 1200, 2000};
    const char* suffix[] = {".t1", ".t2", ".t5", ".t10", ".t15", ".t20"};
    for (int i = 0; i < 6; ++i) {
        std::string id = Purchaser::StoreId(i);
        EXPECT_TRUE(id.ends_with(suffix[i])) << id;
        // The mapping must work both ways: index 4 gives an id ending in ".t15", and that id leads
        // back to 4 and its 1200 coins.
        EXPECT_EQ(Purchaser::_instance->PackOf(id), i);
        EXPECT_EQ(ui::kCoinPacks[size_t(i)].coins, coins[i]);
        EXPECT_NE(Purchaser::_instance->store->WithID(id), nullptr);
    }
}

TEST_F(PurchaserTest, T15GrantsTwelveHundredWithoutACounter) {
    StartPurchaser();
    Purchaser::_instance->BuyConsumable(4);
    Frames(2);
    // The balance starts at 50, so a pack of 1200 coins brings it to 1250.
    EXPECT_EQ(GameCommon::totalCoin(), 1250);
    EXPECT_EQ(Reports("Coin1200"), 1);
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(PurchaserTest, T15GrantsTwelveHundredThroughTheCounter) {
    engine::Node* counter = ui::BuildCoinCounter(*canvas, 0);
    StartPurchaser();
    Purchaser::_instance->BuyConsumable(4);
    Frames(2);
    // The balance is complete after two frames, while the counter's display needs the run below to
    // catch up.
    EXPECT_EQ(GameCommon::totalCoin(), 1250);
    EXPECT_EQ(Reports("Coin1200"), 1);
    int flying = 0;
    for (auto& c : counter->children()) flying += c->name == "FlyingCoin";
    EXPECT_EQ(flying, 10);
    Run(3.5);
    EXPECT_EQ(ui::CoinPanel::single->shown(), 1250);
}

TEST_F(PurchaserTest, PurchaseLeftPendingIsPaidOnceAfterRestart) {
    // Confirmed by the player, never completed by the game (the app died).
    WritePending({{Purchaser::StoreId(4), "GPA.1"}});
    StartPurchaser();
    Frames(2);
    EXPECT_EQ(Purchaser::_instance->kProductIDConsumable, "consumable");
    EXPECT_EQ(GameCommon::totalCoin(), 1250);
    EXPECT_EQ(Pending(), 0u);

    // The first run completed the purchase, so this start has nothing to deliver and the balance
    // stays the same.
    Restart();
    Frames(2);
    EXPECT_EQ(GameCommon::totalCoin(), 1250);

    // Delivered again although it was paid (the completion never reached the
    // store's file): completed, not paid twice.
    WritePending({{Purchaser::StoreId(4), "GPA.1"}});
    Restart();
    Frames(2);
    EXPECT_EQ(GameCommon::totalCoin(), 1250);
    EXPECT_EQ(Pending(), 0u);
    // One report over all three runs: the repeated delivery must not be counted as a sale either.
    EXPECT_EQ(Reports("Coin1200"), 1);
}

TEST_F(PurchaserTest, UnknownProductIsLoggedAndLeftPending) {
    WritePending({{"com.elsewhere.gems", "GPA.9"}});
    StartPurchaser();
    Frames(2);
    EXPECT_EQ(GameCommon::totalCoin(), 50);
    // With no pack to pay out, the purchase is not completed, so it stays on file for a later
    // start.
    EXPECT_EQ(Pending(), 1u);
}

TEST_F(PurchaserTest, NothingIsBoughtWhileTheStoreIsUnavailable) {
    engine::Settings::Get().Set("purchase_unavailable", "1");
    // StartPurchaser would fail here, because it asserts that initialisation succeeded.
    ui::EnsurePurchaser();
    Frames(3);
    ASSERT_NE(Purchaser::_instance, nullptr);
    EXPECT_FALSE(Purchaser::_instance->IsInitialized());
    Purchaser::_instance->BuyConsumable(0);
    Frames(2);
    EXPECT_EQ(GameCommon::totalCoin(), 50);
}

}  // namespace
