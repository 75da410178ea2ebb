/*
 * Takes a purchase from the player's request to the game's receipt, with a JSON file as the record
 * of what is still owed. InitiatePurchase either posts a failure or leads, through the dialog or
 * the auto-confirm setting, to Confirmed, which adds to the file and posts a delivery. Listener
 * calls wait in events_ until Tick runs them, and Tick is driven by a component on the store's own
 * canvas. The shared alive_ flag tells that component, the dialog's buttons and Tick's loop when
 * the store has been destroyed.
 */
#include "platform/PurchaseStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/UI.h"

namespace platform {

namespace fs = std::filesystem;
using engine::Color;
using engine::Node;

const char* PurchaseFailureName(PurchaseFailure f) {
    switch (f) {
        case PurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailure::UserCancelled: return "UserCancelled";
        case PurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
    }
    // Reached for a value outside the four enumerators, which a cast can produce.
    return "Unknown";
}

namespace {

constexpr int kCanvasOrder = 30001;

// Sits on the store's canvas so that the engine's updates reach Tick. Its pointer does not keep
// the store alive, so it is followed only while the flag can be locked and still reads true.
class StoreDriver : public engine::Behaviour {
public:
    PurchaseStore* store = nullptr;
    std::weak_ptr<bool> alive;
    void OnUpdate(float) override {
        auto a = alive.lock();
        if (a && *a && store) store->Tick();
    }
};

Node* Box(Node* parent, const std::string& name, Color c, bool raycast) {
    Node* n = parent->AddChild(name);
    auto* img = n->AddComponent<engine::Image>();
    img->color = c;
    img->raycastTarget = raycast;
    return n;
}

engine::Text* Label(Node* parent, const std::string& name, const std::string& s, int size) {
    Node* n = parent->AddChild(name);
    auto* t = n->AddComponent<engine::Text>();
    t->text = s;
    t->fontSize = size;
    t->color = Color::White();
    return t;
}

fs::path PendingPath() { return engine::Resources::Get().PersistentPath(PurchaseStore::kPendingFile); }

}  // namespace

PurchaseStore::PurchaseStore(engine::Engine& engine) : engine_(engine) {
    canvas_ = engine_.CreateCanvas("PurchaseStore", kCanvasOrder, true);
    canvas_->AddComponent<engine::CanvasScaler>();
    // Lets the destructor tell whether the engine has already torn the canvas down, in which case
    // canvas_ must not be touched.
    canvasLife_ = canvas_->life();
    auto* d = canvas_->AddComponent<StoreDriver>();
    d->store = this;
    d->alive = alive_;
    BuildDialog();
}

// The flag falls first, so the driver and the buttons stop calling into the store before its
// canvas is destroyed.
PurchaseStore::~PurchaseStore() {
    *alive_ = false;
    if (!canvasLife_.expired() && canvas_) Node::Destroy(canvas_);
}

void PurchaseStore::AddProduct(const std::string& id, ProductType type, const std::string& store,
                               const std::string& price) {
    // The first registration of an id wins; a second one with another price changes nothing.
    if (WithID(id)) return;
    products_.push_back({id, type, store, price, true});
}

// The result points into products_, so a later AddProduct can move the vector and leave it
// dangling. Use it at once and do not keep it.
const Product* PurchaseStore::WithID(const std::string& id) const {
    for (auto& p : products_)
        if (p.id == id) return &p;
    return nullptr;
}

void PurchaseStore::Post(std::function<void()> fn) {
    if (*alive_) events_.push_back(std::move(fn));
}

// Notes the request for Tick to act on. With a null listener the request stays open until a call
// brings a real one, and calling again later delivers whatever is still pending once more.
void PurchaseStore::Initialize(StoreListener* listener) {
    listener_ = listener;
    initPending_ = true;
}

void PurchaseStore::Tick() {
    if (initPending_ && listener_) {
        initPending_ = false;
        if (engine::Settings::Get().GetBool("purchase_unavailable")) {
            // The listener is looked up when the event runs, not when it is posted, because
            // another Initialize may have replaced or cleared it in between.
            Post([this] { if (listener_) listener_->OnInitializeFailed("PurchasingUnavailable"); });
        } else {
            initialized_ = true;
            Post([this] { if (listener_) listener_->OnInitialized(); });
            // Whatever the game did not complete last time comes again now.
            for (const Purchase& p : ReadPending()) {
                engine::Log("PurchaseStore: delivering the pending purchase " + p.transactionId + " of " + p.productId);
                Post([this, p] { Deliver(p); });
            }
        }
    }
    // Counted after the initialisation events are posted, so those still run in this pass, while
    // events posted by the callbacks wait for the next one. With three queued and the first
    // posting another, three run and one stays, so a listener that buys again from its failure
    // callback cannot hold the loop here.
    size_t count = events_.size();
    std::weak_ptr<bool> alive = alive_;
    for (size_t i = 0; i < count && !events_.empty(); ++i) {
        // Taken off the queue before the call, since the callback may post more events or destroy
        // the store together with events_. The local weak flag tells afterwards whether the
        // members may still be read.
        auto ev = std::move(events_.front());
        events_.pop_front();
        ev();
        auto a = alive.lock();
        if (!a || !*a) return;
    }
}

// The checks run in order: store ready, product known and on sale, auto-confirm, dialog free. Each
// refusal is posted rather than called, so the caller does not hear of it inside its own call.
// Auto-confirm comes before the dialog check, so with that setting an open dialog refuses nothing.
void PurchaseStore::InitiatePurchase(const std::string& productId) {
    if (!initialized_) {
        Post([this, productId] {
            if (listener_) listener_->OnPurchaseFailed(productId, PurchaseFailure::PurchasingUnavailable);
        });
        return;
    }
    const Product* p = WithID(productId);
    if (!p || !p->availableToPurchase) {
        Post([this, productId] {
            if (listener_) listener_->OnPurchaseFailed(productId, PurchaseFailure::ProductUnavailable);
        });
        return;
    }
    if (engine::Settings::Get().GetBool("purchase_auto_confirm")) {
        Confirmed(productId);
        return;
    }
    if (dialogOpen()) {
        Post([this, productId] {
            if (listener_) listener_->OnPurchaseFailed(productId, PurchaseFailure::ExistingPurchasePending);
        });
        return;
    }
    dialogProduct_ = productId;
    // A product "gems" priced "$2" reads "Buy gems for $2?", and without a price "Buy gems?".
    if (auto* t = dialogText_ ? dialogText_->GetComponent<engine::Text>() : nullptr)
        t->text = "Buy " + productId + (p->price.empty() ? "" : " for " + p->price) + "?";
    if (dialog_) {
        dialog_->SetActive(true);
        dialog_->SetAsLastSibling();
    }
}

bool PurchaseStore::dialogOpen() const { return dialog_ && dialog_->activeSelf(); }

void PurchaseStore::AnswerDialog(bool buy) {
    // A second tap after the dialog has closed ends here, so one dialog yields at most one answer.
    if (!dialogOpen()) return;
    // Copied because the member is cleared next and Confirmed takes its argument by reference.
    std::string id = dialogProduct_;
    dialogProduct_.clear();
    dialog_->SetActive(false);
    if (buy) {
        Confirmed(id);
    } else {
        Post([this, id] {
            if (listener_) listener_->OnPurchaseFailed(id, PurchaseFailure::UserCancelled);
        });
    }
}

void PurchaseStore::Confirmed(const std::string& productId) {
    Purchase p{productId, NewTransactionId()};
    // Written before the game hears of it, so a crash cannot lose it.
    auto list = ReadPending();
    list.push_back(p);
    WritePending(list);
    engine::Log("PurchaseStore: purchase " + p.transactionId + " of " + productId + " confirmed by the player");
    Post([this, p] { Deliver(p); });
}

// Without a listener the purchase simply stays in the file for the next initialisation.
void PurchaseStore::Deliver(const Purchase& p) {
    if (!listener_) return;
    ProcessResult r = listener_->ProcessPurchase(p);
    if (r == ProcessResult::Complete) ConfirmPendingPurchase(p.transactionId);
}

// An unknown or already completed transaction leaves the list the same length, so nothing is
// written or logged and repeating the call has no effect.
void PurchaseStore::ConfirmPendingPurchase(const std::string& transactionId) {
    auto list = ReadPending();
    auto before = list.size();
    std::erase_if(list, [&](const Purchase& p) { return p.transactionId == transactionId; });
    if (list.size() != before) {
        WritePending(list);
        engine::Log("PurchaseStore: purchase " + transactionId + " completed");
    }
}

std::vector<Purchase> PurchaseStore::PendingPurchases() const { return ReadPending(); }

std::vector<Purchase> PurchaseStore::ReadPending() const {
    std::vector<Purchase> out;
    fs::path path = PendingPath();
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return out;
    auto text = engine::ReadTextFile(path);
    if (!text) return out;
    // With exceptions off a syntax error gives a discarded value, which is no array, so broken
    // text and valid JSON of another shape take the same branch. Renaming the file keeps its
    // contents from being overwritten by the next WritePending.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_array()) {
        engine::LogError("PurchaseStore: " + path.string() + " is not readable; pending purchases kept aside");
        std::error_code rc;
        fs::rename(path, path.string() + ".bad", rc);
        return out;
    }
    for (auto& e : j) {
        // One malformed entry is passed over without giving up the others.
        if (!e.is_object() || !e.contains("product") || !e.contains("transaction")) continue;
        if (!e["product"].is_string() || !e["transaction"].is_string()) continue;
        out.push_back({e["product"].get<std::string>(), e["transaction"].get<std::string>()});
    }
    return out;
}

void PurchaseStore::WritePending(const std::vector<Purchase>& list) const {
    fs::path path = PendingPath();
    if (path.empty()) return;
    nlohmann::json j = nlohmann::json::array();
    // Two pairs that each start with a string make the inner braces a JSON object rather than a
    // nested array.
    for (auto& p : list) j.push_back({{"product", p.productId}, {"transaction", p.transactionId}});
    // Whole-file replace, synced, so a crash or a full disk leaves the old list
    // or the new one: never a torn list that would lose a pending purchase.
    std::string text = j.dump(1) + "\n";
    std::string error;
    if (!engine::WriteFileAtomically(path.parent_path(), path.filename().string(),
                                     std::vector<std::uint8_t>(text.begin(), text.end()), error))
        engine::LogError("PurchaseStore: cannot write " + path.string() + ": " + error);
}

std::string PurchaseStore::NewTransactionId() const {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    char buf[64];
    // The counter separates ids made within the same microsecond: a store's first ends in "-1",
    // its second in "-2". The longest possible result is well under the buffer's 64 characters.
    std::snprintf(buf, sizeof buf, "GPA.%lld-%u", static_cast<long long>(us), ++txCounter_);
    return buf;
}

void PurchaseStore::BuildDialog() {
    // The backdrop fills the canvas and is a raycast target, so taps beside the card land on it
    // instead of on what lies beneath.
    dialog_ = Box(canvas_, "ConfirmDialog", Color(0, 0, 0, 0.6f), true);
    dialog_->Stretch();
    Node* card = Box(dialog_, "Card", Color::Hex(0xf4f4f6), true);
    card->sizeDelta = {900, 560};
    auto* title = Label(card, "Title", "Confirm purchase", 60);
    title->color = Color::Hex(0x202124);
    title->node()->sizeDelta = {820, 100};
    title->node()->localPosition = {0, 180, 0};
    auto* body = Label(card, "Text", "", 46);
    body->color = Color::Hex(0x3c4043);
    body->node()->sizeDelta = {820, 180};
    body->node()->localPosition = {0, 30, 0};
    dialogText_ = body->node();

    std::weak_ptr<bool> alive = alive_;
    auto button = [&](const std::string& name, const std::string& text, float x, Color c, bool buy) {
        Node* b = Box(card, name, c, true);
        b->sizeDelta = {340, 120};
        b->localPosition = {x, -170, 0};
        auto* t = Label(b, "Text", text, 48);
        t->node()->Stretch();
        auto* btn = b->AddComponent<engine::Button>();
        // The listener lives on the button's node, not in the store, so it checks the flag before
        // using this.
        btn->onClick.AddListener([this, alive, buy] {
            auto a = alive.lock();
            if (a && *a) AnswerDialog(buy);
        });
    };
    button("Cancel", "Cancel", -200, Color::Hex(0x80868b), false);
    button("Buy", "Buy", 200, Color::Hex(0x01875f), true);
    // Built once and hidden; dialogOpen reads this active state, so it starts out false.
    dialog_->SetActive(false);
}

}  // namespace platform
