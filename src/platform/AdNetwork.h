#pragma once
// The ad-mediation stand-in: banner, interstitial, rewarded and app-open
// adverts. Each loads after a latency and fills at a rate from the settings;
// a full-screen advert is drawn with engine UI nodes on a persistent top
// canvas, with a visible countdown and a close control. A rewarded advert pays
// only when it was watched to its end; while one is on screen the game behind
// it stands still (time scale 0), as the app does on a device. Every event is
// delivered on the main
// thread, from the client's own per-frame step, never inside the call that
// caused it.
//
// Settings (read when they are needed, so tests may change them on the fly):
//   ad_latency      seconds until a load answers (default 1)
//   ad_fill_rate    chance 0..1 that a load fills (default 1)
//   ad_duration     seconds a full-screen advert runs (default 5)
//   ad_auto_close   1: a full-screen advert closes itself at its end
//   ad_instant      1: loads answer in the next frame, adverts run 0 s and close themselves
//   ad_close_early  1: a full-screen advert is closed in its first frame, before its end
//   ad_banner_height  suggested banner height in design units (default 120)
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace engine {
class Engine;
}

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat f);

// The events of one advert kind. "succeeded" is a finished load.
struct AdListener {
    engine::Signal<> onSucceeded;
    engine::Signal<std::string> onFailed;
    engine::Signal<> onShown;
    engine::Signal<> onReward;  // finished with reward (rewarded adverts only)
    engine::Signal<> onDismissed;
};

enum class BannerPosition { Top, Bottom };

class AdNetwork;

// The app-open advert object.
class AppOpenAd {
public:
    explicit AppOpenAd(AdNetwork& network) : network_(network) {}
    void fetchAd();
    // Shows the advert when one is loaded; the callback says whether it did.
    void showAdIfAvailable(std::function<void(bool)> callback);
    void isAdAvailable(std::function<void(bool)> callback);
    AdListener& listener();

private:
    AdNetwork& network_;
};

class AdNetwork {
public:
    // Makes the persistent top canvas the adverts draw on.
    explicit AdNetwork(engine::Engine& engine);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The callback runs (next frame) once the client is ready.
    void initialize(std::function<void()> callback);
    bool initialized() const { return initialized_; }

    // --- banner ---
    bool IsBannerLoaded() const;
    void ShowBanner(int placement, BannerPosition position);
    void SetBannerVisibility(bool show);
    void UpdateOrientation(int orientation);
    int getSuggestBannerAdHeight() const;
    bool bannerVisible() const;

    // --- interstitial ---
    bool IsInterstitialLoaded(int placement = 0) const;
    void LoadInterstitial();
    void ShowInterstitial(int placement = 0);

    // --- rewarded ---
    bool IsRewardLoaded() const;
    void LoadRewardVideo();
    void ShowRewardAd();

    AdListener& bannerListener() { return slot(AdFormat::Banner).listener; }
    AdListener& interstitialListener() { return slot(AdFormat::Interstitial).listener; }
    AdListener& rewardedListener() { return slot(AdFormat::Rewarded).listener; }
    AppOpenAd& appOpenAd() { return appOpen_; }

    // Removes the canvas and forgets every advert; nothing is delivered after.
    void CleanUp();

    // --- for the game's own tests and the headless dump ---
    bool IsLoaded(AdFormat f) const;
    void Load(AdFormat f);
    bool Show(AdFormat f);
    // The full-screen advert on screen, if any.
    bool showing() const { return showing_.active; }
    AdFormat showingFormat() const { return showing_.format; }
    float showingRemaining() const { return showing_.remaining; }
    // The close control, as a tap on it would.
    void CloseShown();
    int shownCount(AdFormat f) const { return slot(f).shown; }
    engine::Node* canvas() const { return canvas_; }

    // Advances loads and the shown advert; run once a frame by the canvas.
    void Tick(float dt);

private:
    friend class AppOpenAd;
    enum class State { Idle, Loading, Loaded };
    struct Slot {
        State state = State::Idle;
        float wait = 0;  // seconds until the load answers
        int shown = 0;
        AdListener listener;
    };
    struct Showing {
        bool active = false;
        AdFormat format = AdFormat::Interstitial;
        float remaining = 0;
        bool completed = false;
        bool closeEarly = false;
        bool autoClose = false;
        int frames = 0;
    };

    Slot& slot(AdFormat f) { return slots_[int(f)]; }
    const Slot& slot(AdFormat f) const { return slots_[int(f)]; }
    void Post(std::function<void()> event);
    void BuildOverlay();
    void BuildBanner();
    void UpdateOverlay();
    void Finish(bool byUser);
    static float Latency();

    engine::Engine& engine_;
    engine::Node* canvas_ = nullptr;
    engine::LifeWeak canvasLife_;
    engine::Node* overlay_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Node* banner_ = nullptr;
    Slot slots_[4];
    Showing showing_;
    AppOpenAd appOpen_{*this};
    std::deque<std::function<void()>> events_;
    std::function<void()> initCallback_;
    bool initialized_ = false;
    bool initPending_ = false;
    bool bannerRequested_ = false;
    bool bannerShown_ = true;
    int orientation_ = 1;
    float savedTimeScale_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
