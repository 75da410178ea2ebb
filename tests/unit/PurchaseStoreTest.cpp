// The purchase-store stand-in: the confirm dialog, pending purchases kept in
// the data folder until completed and delivered again at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/Settings.h"
#include "platform/PurchaseStore.h"
#include "support/PanelFixture.h"

namespace {

using platform::ProcessResult;
using platform::Purchase;
using platform::PurchaseFailure;
using platform::PurchaseStore;

// Records each callback for the test to inspect. answer is what ProcessPurchase returns: Complete
// lets the store drop the purchase, Pending makes it keep the purchase for the next start.
struct Listener : platform::StoreListener {
    bool initialized = false;
    std::string initFailure;
    std::vector<Purchase> delivered;
    std::vector<PurchaseFailure> failures;
    ProcessResult answer = ProcessResult::Complete;
    void OnInitialized() override { initialized = true; }
    void OnInitializeFailed(const std::string& r) override { initFailure = r; }
    ProcessResult ProcessPurchase(const Purchase& p) override {
        delivered.push_back(p);
        return answer;
    }
    void OnPurchaseFailed(const std::string&, PurchaseFailure f) override { failures.push_back(f); }
};

class PurchaseStoreTest : public testsupport::PanelTest {
protected:
    // The product is added before Initialize, and the two frames give the result time to reach the
    // listener. The store calls the listener through a pointer, so tests declare the listener
    // first and it outlives the store.
    std::unique_ptr<PurchaseStore> Open(Listener& l) {
        auto s = std::make_unique<PurchaseStore>(*engine);
        s->AddProduct("pack.a", platform::ProductType::Consumable, "GooglePlay", "$0.99");
        s->Initialize(&l);
        Frames(2);
        return s;
    }
};

TEST_F(PurchaseStoreTest, BuyingWaitsForTheDialog) {
    Listener l;
    auto store = Open(l);
    ASSERT_TRUE(l.initialized);
    store->InitiatePurchase("pack.a");
    Frames(3);
    EXPECT_TRUE(store->dialogOpen());
    EXPECT_TRUE(l.delivered.empty());
    store->AnswerDialog(true);
    EXPECT_TRUE(l.delivered.empty());  // never inside the call
    // The answer is acted on in the next frame, and since the listener returns Complete the
    // purchase is no longer pending afterwards.
    Frames(1);
    ASSERT_EQ(l.delivered.size(), 1u);
    EXPECT_EQ(l.delivered[0].productId, "pack.a");
    EXPECT_TRUE(store->PendingPurchases().empty());
}

TEST_F(PurchaseStoreTest, CancelAndUnknownProductsFail) {
    Listener l;
    auto store = Open(l);
    store->InitiatePurchase("pack.a");
    store->AnswerDialog(false);
    store->InitiatePurchase("pack.zzz");
    Frames(2);
    // Both failures arrive in the order of the requests, and neither request delivers anything.
    EXPECT_EQ(l.failures, (std::vector<PurchaseFailure>{PurchaseFailure::UserCancelled, PurchaseFailure::ProductUnavailable}));
    EXPECT_TRUE(l.delivered.empty());
}

TEST_F(PurchaseStoreTest, PendingPurchaseComesBackAtTheNextStartUntilCompleted) {
    // With this set, a purchase goes through without AnswerDialog being called.
    engine::Settings::Get().Set("purchase_auto_confirm", "1");
    Listener first;
    first.answer = ProcessResult::Pending;
    {
        auto store = Open(first);
        store->InitiatePurchase("pack.a");
        Frames(2);
        ASSERT_EQ(first.delivered.size(), 1u);
        EXPECT_EQ(store->PendingPurchases().size(), 1u);
    }
    // The store object is gone by now, so only this file carries the purchase over to the next
    // one.
    EXPECT_TRUE(std::filesystem::exists(data / PurchaseStore::kPendingFile));
    Listener second;
    auto store = Open(second);
    Frames(1);
    ASSERT_EQ(second.delivered.size(), 1u);
    // The same transaction id shows that this is the first purchase delivered again, not a new
    // one.
    EXPECT_EQ(second.delivered[0].transactionId, first.delivered[0].transactionId);
    EXPECT_TRUE(store->PendingPurchases().empty());

    // The second listener answered Complete, so a third start must find nothing left to deliver.
    Listener third;
    auto again = Open(third);
    Frames(1);
    EXPECT_TRUE(third.delivered.empty());
}

TEST_F(PurchaseStoreTest, UnavailableStoreFailsToInitialise) {
    engine::Settings::Get().Set("purchase_unavailable", "1");
    Listener l;
    auto store = Open(l);
    EXPECT_FALSE(l.initialized);
    EXPECT_EQ(l.initFailure, "PurchasingUnavailable");
    // Buying from a store that failed to initialise is answered with a failure callback, not
    // silently ignored.
    store->InitiatePurchase("pack.a");
    Frames(1);
    EXPECT_EQ(l.failures, (std::vector<PurchaseFailure>{PurchaseFailure::PurchasingUnavailable}));
}

}  // namespace
