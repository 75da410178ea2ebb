#pragma once
// Purchaser: the game's side of the purchase store. The first one made lives
// for the whole run; a later one stays passive. A delivered purchase is paid by
// looking its product up in the coin-pack table, whichever pack was asked for
// last (a purchase delivered again after a restart is paid too), and only then
// reported complete; a product the table does not know is left pending.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "platform/PurchaseStore.h"

namespace ui {

struct CoinPack {
    const char* suffix;
    int coins;
    const char* reportItem;
    const char* price;
};

// Index = the shop's buy-button argument.
inline constexpr std::array<CoinPack, 6> kCoinPacks = {{
    {".t1", 50, "Coin50", "$0.99"},
    {".t2", 120, "Coin120", "$1.99"},
    {".t5", 350, "Coin350", "$4.99"},
    {".t10", 800, "Coin800", "$9.99"},
    {".t15", 1200, "Coin1200", "$14.99"},
    {".t20", 2000, "Coin2000", "$19.99"},
}};

class Purchaser : public engine::Behaviour, public platform::StoreListener {
public:
    static inline Purchaser* _instance = nullptr;

    std::string kProductIDConsumable = "consumable";
    std::vector<std::pair<std::string, int>> ComsumableProductList;
    std::unique_ptr<platform::PurchaseStore> store;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void BuyConsumable(int n);
    bool IsInitialized() const { return initialized_; }

    // The game's package identifier followed by the pack's suffix.
    static std::string StoreId(int index);
    // The pack index of a store id; -1 when it is not a coin pack.
    int PackOf(const std::string& productId) const;

    // --- StoreListener ---
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason) override;
    platform::ProcessResult ProcessPurchase(const platform::Purchase& purchase) override;
    void OnPurchaseFailed(const std::string& productId, platform::PurchaseFailure failure) override;

private:
    bool passive_ = false;
    bool initialized_ = false;
};

// The purchaser, once per run; later calls do nothing.
void EnsurePurchaser();

}  // namespace ui
