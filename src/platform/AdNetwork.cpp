/*
 * Simulates adverts with a small state machine for each format, Idle to Loading to Loaded, and one
 * shared record of the full-screen advert on screen. Load starts a wait, Tick counts it down and
 * decides the fill, Show spends the loaded advert, and Finish takes it down and loads the next.
 * Events go through Post into a queue that Tick works off as its last step. A driver component on
 * the canvas calls Tick, and the shared alive flag stops the driver, the close button and the
 * event loop once CleanUp has run.
 */
#include "platform/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"

namespace platform {

using engine::Color;
using engine::Node;
using engine::Settings;
using engine::Vec2;

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::AppOpen: return "app-open";
    }
    return "?";
}

namespace {

constexpr int kCanvasOrder = 30000;  // above every scene canvas

bool Instant() { return Settings::Get().GetBool("ad_instant"); }

float Duration() {
    if (Instant()) return 0;
    return float(std::max(0.0, Settings::Get().GetFloat("ad_duration", 5.0)));
}

// Steps the client once a frame; holds only a weak tie to it.
class AdNetworkDriver : public engine::Behaviour {
public:
    AdNetwork* network = nullptr;
    std::weak_ptr<bool> alive;
    void OnUpdate(float) override {
        // The flag is tested before the network pointer is used, because this component belongs to
        // a canvas node and not to the client, which may go first.
        auto a = alive.lock();
        if (!a || !*a || !network) return;
        engine::Engine* e = node()->engine();
        // Unscaled time is needed because Show sets the time scale to 0; with scaled time the
        // countdown would stand still.
        network->Tick(e ? e->time.unscaledDeltaTime : 0.f);
    }
};

Node* AddBox(Node* parent, const std::string& name, Color color, bool raycast) {
    Node* n = parent->AddChild(name);
    auto* img = n->AddComponent<engine::Image>();
    img->color = color;
    img->raycastTarget = raycast;
    return n;
}

engine::Text* AddLabel(Node* parent, const std::string& name, const std::string& text, int size) {
    Node* n = parent->AddChild(name);
    auto* t = n->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = Color::White();
    return t;
}

}  // namespace

// ------------------------------------------------------------- app open

void AppOpenAd::fetchAd() { network_.Load(AdFormat::AppOpen); }

void AppOpenAd::showAdIfAvailable(std::function<void(bool)> callback) {
    // Asking IsLoaded first keeps an empty slot from raising Show's warning and onFailed. When the
    // advert does show, its onShown is queued ahead of this callback.
    bool shown = network_.IsLoaded(AdFormat::AppOpen) && network_.Show(AdFormat::AppOpen);
    if (callback) network_.Post([callback, shown] { callback(shown); });
}

void AppOpenAd::isAdAvailable(std::function<void(bool)> callback) {
    bool loaded = network_.IsLoaded(AdFormat::AppOpen);
    if (callback) network_.Post([callback, loaded] { callback(loaded); });
}

AdListener& AppOpenAd::listener() { return network_.slot(AdFormat::AppOpen).listener; }

// --------------------------------------------------------------- client

AdNetwork::AdNetwork(engine::Engine& engine) : engine_(engine) {
    canvas_ = engine_.CreateCanvas("AdNetwork", kCanvasOrder, true);
    canvas_->AddComponent<engine::CanvasScaler>();
    canvasLife_ = canvas_->life();
    auto* driver = canvas_->AddComponent<AdNetworkDriver>();
    driver->network = this;
    driver->alive = alive_;
    BuildBanner();
    BuildOverlay();
}

AdNetwork::~AdNetwork() { CleanUp(); }

// May run twice, once by hand and once from the destructor: the second time no advert is active,
// so the time scale is left alone. The alive flag falls first, and from then on Post drops
// whatever it is given.
void AdNetwork::CleanUp() {
    if (alive_) *alive_ = false;
    if (showing_.active) engine_.time.timeScale = savedTimeScale_;
    events_.clear();
    initCallback_ = nullptr;
    // The canvas may already have been destroyed elsewhere; the life token tells, so the stored
    // pointer is not used blindly.
    if (!canvasLife_.expired() && canvas_) Node::Destroy(canvas_);
    canvas_ = overlay_ = banner_ = nullptr;
    countdown_ = title_ = nullptr;
    canvasLife_.reset();
    showing_ = {};
}

float AdNetwork::Latency() {
    if (Instant()) return 0;
    return float(std::max(0.0, Settings::Get().GetFloat("ad_latency", 1.0)));
}

void AdNetwork::Post(std::function<void()> event) {
    if (alive_ && *alive_) events_.push_back(std::move(event));
}

// Only records the request; the next Tick marks the client initialized and queues the callback. A
// second call before that Tick replaces the first callback.
void AdNetwork::initialize(std::function<void()> callback) {
    initCallback_ = std::move(callback);
    initPending_ = true;
}

// --- loading ---

bool AdNetwork::IsLoaded(AdFormat f) const { return slot(f).state == State::Loaded; }

void AdNetwork::Load(AdFormat f) {
    Slot& s = slot(f);
    if (s.state != State::Idle) return;  // already loading or loaded
    s.state = State::Loading;
    s.wait = Latency();
}

bool AdNetwork::IsBannerLoaded() const { return IsLoaded(AdFormat::Banner); }
bool AdNetwork::IsInterstitialLoaded(int) const { return IsLoaded(AdFormat::Interstitial); }
bool AdNetwork::IsRewardLoaded() const { return IsLoaded(AdFormat::Rewarded); }
void AdNetwork::LoadInterstitial() { Load(AdFormat::Interstitial); }
void AdNetwork::LoadRewardVideo() { Load(AdFormat::Rewarded); }
void AdNetwork::ShowInterstitial(int) { Show(AdFormat::Interstitial); }
void AdNetwork::ShowRewardAd() { Show(AdFormat::Rewarded); }

// --- banner ---

void AdNetwork::ShowBanner(int, BannerPosition) {
    // Once filled, the banner slot stays Loaded, since Show refuses this format; hiding the banner
    // and showing it again needs no new load.
    bannerRequested_ = true;
    bannerShown_ = true;
    Load(AdFormat::Banner);
}

void AdNetwork::SetBannerVisibility(bool show) { bannerShown_ = show; }
void AdNetwork::UpdateOrientation(int orientation) { orientation_ = orientation; }
int AdNetwork::getSuggestBannerAdHeight() const { return Settings::Get().GetInt("ad_banner_height", 120); }
bool AdNetwork::bannerVisible() const { return bannerRequested_ && bannerShown_ && IsBannerLoaded(); }

// --- showing ---

bool AdNetwork::Show(AdFormat f) {
    Slot& s = slot(f);
    if (f == AdFormat::Banner) return false;
    // Tested before anything changes, so a refused call leaves the slot and the advert on screen
    // as they were.
    if (showing_.active || s.state != State::Loaded || !overlay_) {
        std::string why = showing_.active ? "another advert is showing" : "no advert loaded";
        engine::LogWarning(std::string("AdNetwork: cannot show the ") + AdFormatName(f) + " advert: " + why);
        // The reference to the slot stays good while the event waits: slots are members of the
        // client, and the queue goes with it.
        Post([&s, why] { s.listener.onFailed.Invoke(why); });
        return false;
    }
    // The advert is spent as it starts. The slot must be Idle by the time Finish calls Load, which
    // ignores a slot in any other state.
    s.state = State::Idle;
    ++s.shown;
    showing_ = {};
    showing_.active = true;
    showing_.format = f;
    showing_.remaining = Duration();
    showing_.closeEarly = Settings::Get().GetBool("ad_close_early");
    showing_.autoClose = Instant() || Settings::Get().GetBool("ad_auto_close");
    overlay_->SetActive(true);
    overlay_->SetAsLastSibling();
    // A full-screen advert stops the game behind it, as the app pauses on a
    // device; the advert itself runs on real time.
    savedTimeScale_ = engine_.time.timeScale;
    // The active check above keeps one advert from starting over another, so the saved scale is
    // never the 0 set here for an earlier advert.
    engine_.time.timeScale = 0;
    UpdateOverlay();
    engine::Log(std::string("AdNetwork: showing the ") + AdFormatName(f) + " advert");
    Post([&s] { s.listener.onShown.Invoke(); });
    return true;
}

void AdNetwork::CloseShown() {
    if (showing_.active) Finish(true);
}

// Closing before the countdown ends gives onDismissed alone; once it has ended, a rewarded advert
// gives onReward as well.
void AdNetwork::Finish(bool byUser) {
    AdFormat f = showing_.format;
    // Worked out before showing_ is reset, which would wipe the completed flag.
    bool paid = showing_.completed && f == AdFormat::Rewarded;
    showing_ = {};
    if (overlay_) overlay_->SetActive(false);
    engine_.time.timeScale = savedTimeScale_;
    engine::Log(std::string("AdNetwork: the ") + AdFormatName(f) + " advert closed" +
                (byUser ? " by the player" : "") + (paid ? ", reward earned" : ""));
    Slot& s = slot(f);
    // The reward is queued ahead of the dismissal, so a handler of onDismissed can already tell
    // whether it was earned.
    if (paid) Post([&s] { s.listener.onReward.Invoke(); });
    Post([&s] { s.listener.onDismissed.Invoke(); });
    // The next advert of the kind is fetched at once, as mediation does.
    Load(f);
}

void AdNetwork::Tick(float dt) {
    if (canvasLife_.expired()) return;
    if (initPending_) {
        initPending_ = false;
        initialized_ = true;
        if (auto cb = std::move(initCallback_)) Post(cb);
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        initCallback_ = nullptr;
    }
    // The bound matches the size of slots_, one slot for each AdFormat; a new format needs both
    // raised.
    for (int i = 0; i < 4; ++i) {
        Slot& s = slots_[i];
        if (s.state != State::Loading) continue;
        s.wait -= dt;
        // The tolerance counts a wait as over when float subtraction leaves it a hair above 0. A
        // latency of 1 with steps of 0.25 is answered on the fourth Tick.
        if (s.wait > 1e-6f) continue;
        double rate = std::clamp(Settings::Get().GetFloat("ad_fill_rate", 1.0), 0.0, 1.0);
        // A rate of 1 fills without drawing a random number and a rate of 0 never fills. At 0.3, a
        // draw of 0.2 fills and one of 0.5 does not.
        bool filled = rate >= 1.0 || (rate > 0.0 && engine::Random::Get().Value() < rate);
        if (filled) {
            s.state = State::Loaded;
            Post([&s] { s.listener.onSucceeded.Invoke(); });
        } else {
            // Mediation tries again by itself after the same wait.
            s.wait = Latency();
            // The slot stays Loading, so at a fill rate of 0 onFailed comes again after every
            // wait.
            Post([&s] { s.listener.onFailed.Invoke("no fill"); });
        }
    }
    if (showing_.active) {
        ++showing_.frames;
        // Tested before the countdown, so closing early wins even over a run time of 0, and a
        // rewarded advert then pays nothing.
        if (showing_.closeEarly && !showing_.completed) {
            Finish(true);
        } else {
            showing_.remaining = std::max(0.f, showing_.remaining - dt);
            if (showing_.remaining <= 0 && !showing_.completed) {
                // Set once, when the countdown runs out. Without autoClose the advert stays up,
                // and the game stays stopped, until CloseShown is called.
                showing_.completed = true;
                if (showing_.autoClose) Finish(false);
            }
        }
    }
    if (banner_) banner_->SetActive(bannerVisible());
    UpdateOverlay();

    // Deliver what is queued now; what the handlers post waits a frame.
    size_t count = events_.size();
    // A local weak tie can still be tested after a handler has destroyed the client, when its
    // members can no longer be read.
    auto alive = std::weak_ptr<bool>(alive_);
    for (size_t i = 0; i < count && !events_.empty(); ++i) {
        // Moved out and popped before the call, since the handler may add to the queue or clear
        // it.
        auto ev = std::move(events_.front());
        events_.pop_front();
        ev();
        auto a = alive.lock();
        if (!a || !*a) return;  // a handler cleaned the client up
    }
}

// --- drawing ---

void AdNetwork::BuildBanner() {
    banner_ = AddBox(canvas_, "Banner", Color::Hex(0x20242c), true);
    banner_->anchorMin = {0, 0};
    banner_->anchorMax = {1, 0};
    banner_->pivot = {0.5f, 0};
    // The anchors span the full width, so only the height is given; the setting is read once, when
    // the banner is built.
    banner_->sizeDelta = {0, float(getSuggestBannerAdHeight())};
    banner_->localPosition = {};
    auto* t = AddLabel(banner_, "Text", "Advert", 44);
    t->color = Color::Hex(0xc8ccd4);
    t->node()->Stretch();
    banner_->SetActive(false);
}

void AdNetwork::BuildOverlay() {
    // The backdrop fills the canvas and takes raycasts, so taps beside the close button land on it
    // and not on the game behind.
    overlay_ = AddBox(canvas_, "Advert", Color::Hex(0x101018), true);
    overlay_->Stretch();

    Node* card = AddBox(overlay_, "Card", Color::Hex(0x2b3a67), false);
    card->sizeDelta = {860, 860};
    title_ = AddLabel(card, "Title", "Advert", 90);
    title_->node()->sizeDelta = {800, 200};
    title_->node()->localPosition = {0, 120, 0};
    auto* sub = AddLabel(card, "Sub", "a simulated advert", 44);
    sub->node()->sizeDelta = {800, 100};
    sub->node()->localPosition = {0, -60, 0};
    sub->color = Color::Hex(0xb0b8d0);

    countdown_ = AddLabel(overlay_, "Countdown", "", 52);
    Node* cn = countdown_->node();
    cn->anchorMin = cn->anchorMax = {0, 1};
    cn->pivot = {0, 1};
    cn->sizeDelta = {700, 120};
    cn->localPosition = {50, -60, 0};
    countdown_->alignment = engine::TextAnchor::MiddleLeft;

    Node* close = AddBox(overlay_, "Close", Color::Hex(0x4a4f5c), true);
    close->anchorMin = close->anchorMax = {1, 1};
    close->pivot = {1, 1};
    close->sizeDelta = {130, 130};
    close->localPosition = {-40, -55, 0};
    auto* x = AddLabel(close, "X", "X", 70);
    x->node()->Stretch();
    auto* button = close->AddComponent<engine::Button>();
    auto alive = std::weak_ptr<bool>(alive_);
    // The button answers from the first frame; whether a reward is paid rests on the completed
    // flag, not on when the button appears.
    button->onClick.AddListener([this, alive] {
        auto a = alive.lock();
        if (a && *a) CloseShown();
    });
    overlay_->SetActive(false);
}

void AdNetwork::UpdateOverlay() {
    if (!showing_.active || !countdown_ || !title_) return;
    // Rounds up, so 4.2 s left reads as 5. The small subtraction keeps a remainder such as 3.00005
    // from reading as 4.
    int secs = int(std::ceil(showing_.remaining - 1e-4f));
    std::string text;
    if (showing_.format == AdFormat::Rewarded)
        text = showing_.completed ? "Reward earned - close" : "Reward in " + std::to_string(secs) + " s";
    else
        text = showing_.completed ? "Ad over - close" : "Ad ends in " + std::to_string(secs) + " s";
    countdown_->text = text;
    std::string kind = showing_.format == AdFormat::Rewarded       ? "Rewarded advert"
                       : showing_.format == AdFormat::AppOpen      ? "App-open advert"
                                                                    : "Advert";
    title_->text = kind;
}

}  // namespace platform
