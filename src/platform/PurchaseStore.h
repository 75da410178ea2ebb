#pragma once
// The in-app purchase stand-in. Buying a product shows a confirm dialog (drawn
// with engine UI nodes on a persistent top canvas); once the player confirms,
// the purchase is written to a pending file in the data folder and delivered to
// the game. It stays pending until the game reports it complete, and every
// purchase still pending is delivered again when the store next initialises
// (the next start of the app). Every callback runs on the main thread, from
// the store's own per-frame step.
//
// Settings:
//   purchase_auto_confirm  1: confirm every purchase at once, no dialog (tests)
//   purchase_unavailable   1: initialisation fails (no store on the device)
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Engine;
}

namespace platform {

enum class ProductType { Consumable, NonConsumable };

struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string store;      // "GooglePlay"
    std::string price;      // shown in the dialog
    bool availableToPurchase = true;
};

struct Purchase {
    std::string productId;
    std::string transactionId;
};

enum class ProcessResult { Complete, Pending };

enum class PurchaseFailure { PurchasingUnavailable, ProductUnavailable, UserCancelled, ExistingPurchasePending };
const char* PurchaseFailureName(PurchaseFailure f);

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    // Complete: the game has granted it and the store forgets it. Pending: the
    // store keeps it and delivers it again at the next initialisation.
    virtual ProcessResult ProcessPurchase(const Purchase& purchase) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailure failure) = 0;
};

class PurchaseStore {
public:
    static constexpr const char* kPendingFile = "purchases_pending.json";

    explicit PurchaseStore(engine::Engine& engine);
    ~PurchaseStore();
    PurchaseStore(const PurchaseStore&) = delete;
    PurchaseStore& operator=(const PurchaseStore&) = delete;

    void AddProduct(const std::string& id, ProductType type, const std::string& store, const std::string& price = "");
    // Answers the listener in a later frame; then delivers the pending purchases.
    void Initialize(StoreListener* listener);
    bool initialized() const { return initialized_; }
    const Product* WithID(const std::string& id) const;

    // Opens the confirm dialog (or confirms at once with the setting).
    void InitiatePurchase(const std::string& productId);
    // The game's late report that a pending purchase is granted.
    void ConfirmPendingPurchase(const std::string& transactionId);

    // Purchases confirmed by the player and not yet completed by the game.
    std::vector<Purchase> PendingPurchases() const;
    // The dialog's buttons, as a tap would.
    bool dialogOpen() const;
    void AnswerDialog(bool buy);
    engine::Node* canvas() const { return canvas_; }

    void Tick();

private:
    void Post(std::function<void()> fn);
    void Confirmed(const std::string& productId);
    void Deliver(const Purchase& p);
    std::vector<Purchase> ReadPending() const;
    void WritePending(const std::vector<Purchase>& list) const;
    void BuildDialog();
    std::string NewTransactionId() const;

    engine::Engine& engine_;
    engine::Node* canvas_ = nullptr;
    engine::LifeWeak canvasLife_;
    engine::Node* dialog_ = nullptr;
    engine::Node* dialogText_ = nullptr;
    std::vector<Product> products_;
    StoreListener* listener_ = nullptr;
    bool initialized_ = false;
    bool initPending_ = false;
    std::string dialogProduct_;
    mutable unsigned txCounter_ = 0;
    std::deque<std::function<void()>> events_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
