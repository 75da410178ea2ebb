/*
 * Sells coin packs through the platform store and credits the coins when a purchase is delivered.
 * The first instance builds the product list in OnCreate, then opens the store in OnStart with
 * itself as listener. BuyConsumable only starts a purchase; payment happens in ProcessPurchase,
 * which the store can also call for a purchase not asked for in this run. A saved marker per
 * transaction tells a repeated delivery from a new one.
 */
#include "ui/Purchaser.h"

#include "analytics/FlurryMsg.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "state/DeviceInfo.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "ui/CoinPanel.h"

namespace ui {

namespace {
// Marks a purchase paid, so one delivered again is never paid twice.
std::string PaidKey(const std::string& transactionId) { return "Purchase_Paid_" + transactionId; }
}  // namespace

// Gives an empty string for an index outside the table. With the package name "my.game", index 1
// gives "my.game.t2".
std::string Purchaser::StoreId(int index) {
    if (index < 0 || index >= int(kCoinPacks.size())) return "";
    return state::DeviceInfo::PackageName() +
           kCoinPacks[size_t(index)].suffix;
}

int Purchaser::PackOf(const std::string& productId) const {
    for (auto& [id, index] : ComsumableProductList)
        if (id == productId) return index;
    return -1;
}

void Purchaser::OnCreate() {
    // A later instance keeps out of the way: passive_ stops OnStart from opening a second store,
    // and `_instance` stays with the first.
    if (_instance && _instance != this) {
        passive_ = true;
        return;
    }
    _instance = this;
    // Keeps the node through scene changes, so the store and its listener stay alive between
    // levels.
    if (engine::Engine* e = node()->engine()) e->DontDestroyOnLoad(node());
    ComsumableProductList.clear();
    for (int i = 0; i < int(kCoinPacks.size()); ++i) ComsumableProductList.push_back({StoreId(i), i});
}

void Purchaser::OnStart() {
    if (passive_) return;
    engine::Engine* e = node()->engine();
    if (!e) return;
    store = std::make_unique<platform::PurchaseStore>(*e);
    // Products are added before Initialize, so the store knows the full list when it starts.
    for (int i = 0; i < int(kCoinPacks.size()); ++i)
        store->AddProduct(StoreId(i), platform::ProductType::Consumable, "GooglePlay", kCoinPacks[size_t(i)].price);
    store->Initialize(this);
}

void Purchaser::OnDestroy() {
    // The check lets a passive duplicate go without clearing the pointer to the working instance.
    if (_instance == this) _instance = nullptr;
    store.reset();
}

// `n` is the pack index. The request ends with a log line if the index is out of range, the store
// isn't initialized, or the product is unknown or unavailable.
void Purchaser::BuyConsumable(int n) {
    if (n < 0 || n >= int(ComsumableProductList.size())) {
        engine::LogWarning("BuyConsumable: no pack " + std::to_string(n));
        return;
    }
    kProductIDConsumable = ComsumableProductList[size_t(n)].first;
    if (!initialized_ || !store) {
        engine::Log("BuyProductID FAIL. Not initialized.");
        return;
    }
    const platform::Product* p = store->WithID(kProductIDConsumable);
    if (!p || !p->availableToPurchase) {
        engine::Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    engine::Log("Purchasing product asychronously: '" + kProductIDConsumable + "'");
    store->InitiatePurchase(kProductIDConsumable);
}

void Purchaser::OnInitialized() {
    initialized_ = true;
    engine::Log("OnInitialized: PASS");
}

// initialized_ stays false, so BuyConsumable keeps stopping at its own check.
void Purchaser::OnInitializeFailed(const std::string& reason) {
    engine::Log("OnInitializeFailed InitializationFailureReason:" + reason);
}

// The result tells the store whether the purchase is finished. A product ending in ".t5" maps to
// index 2, so it pays 350 coins and is reported as "Coin350".
platform::ProcessResult Purchaser::ProcessPurchase(const platform::Purchase& purchase) {
    int index = PackOf(purchase.productId);
    if (index < 0) {
        engine::Log("ProcessPurchase: FAIL. Unrecognized product: '" + purchase.productId + "'");
        return platform::ProcessResult::Pending;
    }
    engine::Log("ProcessPurchase: PASS. Product: '" + purchase.productId + "'");
    const CoinPack& pack = kCoinPacks[size_t(index)];
    // Already credited: answer Complete without adding coins, so the store can finish the
    // purchase.
    if (state::MPlayerPrefs::HasKey(PaidKey(purchase.transactionId))) {
        engine::Log("ProcessPurchase: " + purchase.transactionId + " was paid before");
        return platform::ProcessResult::Complete;
    }
    // A delivery can arrive in a scene without a coin panel; the coins then go straight to the
    // saved state.
    if (CoinPanel* coins = CoinPanel::single)
        coins->AddCoin_New(pack.coins, true);
    else
        state::GameCommon::AddCoin(pack.coins);
    // Written after the coins are added, so a marker stands only for a purchase that was credited.
    state::MPlayerPrefs::SetBool(PaidKey(purchase.transactionId), true);
    analytics::FlurryMsg::Report_Purchase(pack.reportItem);
    return platform::ProcessResult::Complete;
}

// Only logs. Nothing was credited or marked at this point, so there is nothing to undo.
void Purchaser::OnPurchaseFailed(const std::string& productId, platform::PurchaseFailure failure) {
    engine::Log("OnPurchaseFailed: FAIL. Product: '" + productId +
                "', PurchaseFailureReason: " + platform::PurchaseFailureName(failure));
}

// The node goes under the persistent root, outside any scene. Without a running engine nothing is
// made, and a later call can still create it.
void EnsurePurchaser() {
    engine::Engine* e = engine::Engine::current();
    if (!e || Purchaser::_instance) return;
    engine::Node* n = e->persistentRoot().AddChild("Purchaser");
    n->AddComponent<Purchaser>();
}

}  // namespace ui
