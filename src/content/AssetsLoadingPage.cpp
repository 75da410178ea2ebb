/*
 * Shows a waiting page until the files of one picture are there, then runs the actions that wanted
 * them. DownLoadPic starts the fetches and the wait; OnUpdate ends it by the timeout or through
 * CheckAssets, and both ways hide the page, which brings OnHide to empty the callback list. The
 * page polls for the files instead of being told of finished downloads, so it hands the downloader
 * a null callback.
 */
#include "content/AssetsLoadingPage.h"

#include "content/AssetsDownload.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "presentation/LanguageService.h"
#include "state/AssetsReader.h"
#include "state/GameSettings.h"
#include "play/HintObject.h"

namespace content {
namespace {

double Now() {
    engine::Engine* e = engine::Engine::current();
    return e ? e->time.time : 0.0;
}

engine::Node* Look(engine::Node& page, const std::string& name, const std::string& theme, engine::Color veil,
                   engine::Color textColor) {
    engine::Node* look = page.AddChild(name);
    look->Stretch();
    auto* back = look->AddComponent<engine::Image>();
    back->color = veil;  // blocks taps on the scene below while the page shows

    engine::Node* plate = look->AddChild("Plate");
    plate->sizeDelta = {560, 380};
    auto* plateImg = plate->AddComponent<engine::Image>();
    plateImg->sprite = "UI/" + theme + "/panel_small";
    plateImg->raycastTarget = false;

    engine::Node* spinner = plate->AddChild("Spinner");
    spinner->sizeDelta = {140, 140};
    spinner->localPosition = {0, 50, 0};
    auto* spin = spinner->AddComponent<engine::Image>();
    spin->sprite = "UI/" + theme + "/spinner";
    spin->raycastTarget = false;
    // Each loop adds a further -360 degrees in 1.2 seconds; linear easing keeps the speed even
    // from one turn to the next.
    engine::DORotate(spinner, -360, 1.2f, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);

    engine::Node* label = plate->AddChild("Text");
    label->sizeDelta = {500, 90};
    label->localPosition = {0, -100, 0};
    auto* text = label->AddComponent<engine::Text>();
    text->text = Language::LanguageService::GetStringByKey("Loading", "Loading...");
    text->fontSize = 48;
    text->color = textColor;
    return look;
}

}  // namespace

engine::Node* AssetsLoadingPage::Build(engine::Node& parent) {
    engine::Node* page = parent.AddChild("AssetsLoadingPage");
    // Built inactive so the component sees both looks when it is created.
    page->SetActive(false);
    page->Stretch();
    engine::Node* t1 = Look(*page, "type1", "Starlight_Theme", engine::Color{0.02f, 0.03f, 0.12f, 0.6f},
                            engine::Color::White());
    engine::Node* t2 = Look(*page, "type2", "Flower_Theme", engine::Color{1, 1, 1, 0.55f},
                            engine::Color::Hex(0x5a3346));
    auto* c = page->AddComponent<AssetsLoadingPage>();
    // Both looks must be set before the page is activated: OnCreate skips a null look and would
    // leave it showing.
    c->type1 = t1;
    c->type2 = t2;
    page->SetActive(true);  // OnCreate picks the look and hides the page again
    return page;
}

void AssetsLoadingPage::OnCreate() {
    ClaimSingle(this);
    bool theme0 = state::GameSettings::GetUITheme() == 0;
    if (type1) type1->SetActive(theme0);
    if (type2) type2->SetActive(!theme0);
    node()->SetActive(false);
}

bool AssetsLoadingPage::shown() const { return node() && node()->activeSelf(); }

void AssetsLoadingPage::DownLoadPic(const std::string& picname, OnAssetsLoadSuccess callback) {
    if (auto* d = AssetsDownload::single) {
        d->StartDownload(nullptr);
        // The windows skip levels in the built-in range, even ones renamed on
        // the server or whose built-in copy is missing; without this the page
        // would wait for a picture nobody fetches.
        d->DownloadPictureFiles(picname);
        d->OpenLoadingPage();
    }
    // The wait begins even without a downloader; if the files do not turn up, the page closes
    // after 5 seconds.
    WaitingForAssets(picname, std::move(callback), 5);
}

// A call during a wait replaces the target and restarts the clock, but adds its callback to those
// already waiting; they all run once the newest target is there.
void AssetsLoadingPage::WaitingForAssets(const std::string& picName, OnAssetsLoadSuccess callback,
                                         float waitingtime) {
    node()->SetActive(true);
    targetPicname = picName;
    start_time = float(Now());
    waiting_time = waitingtime;
    onAssetsLoadSuccess.push_back(std::move(callback));
}

void AssetsLoadingPage::OnUpdate(float frameTime) {
    // The timeout is tested before the files: with a start at 10 and a wait of 5, the first frame
    // at 15 or later gives up and runs no callback.
    if (Now() - start_time >= waiting_time) {
        if (auto* hint = play::HintObject::single) {
            hint->SetText(Language::LanguageService::GetStringByKey("InternetTimeout", "InternetTimeout"));
            hint->Show(1);
        }
        engine::Log("InternetTimeout " + targetPicname);
        node()->SetActive(false);
        return;
    }
    dt += frameTime;
    if (dt > 0.05f) {
        // A check made at dt = 0.06 leaves -0.09, so the next one comes after a little more than
        // 0.14 seconds. This averages one check per 0.15 seconds instead of one per frame.
        dt -= 0.15f;
        CheckAssets();
    }
}

bool AssetsLoadingPage::CheckAssets() {
    if (targetPicname.empty() || !state::AssetsReader::isAssetsExist(targetPicname)) return false;
    // Hidden before the callbacks run, so a callback that starts a new wait
    // keeps its page and its own callback.
    auto ready = onAssetsLoadSuccess;
    // With the target cleared, further checks return false until a new wait sets one.
    targetPicname.clear();
    node()->SetActive(false);
    for (auto& cb : ready) {
        if (!cb.fn) continue;
        // One throwing callback must not keep the rest from running.
        try {
            cb.fn();
        } catch (const std::exception& e) {
            engine::LogError("waiting callback " + cb.name + " threw: " + e.what());
        }
    }
    return true;
}

// On success CheckAssets has already copied the list; after a timeout the waiting actions are
// dropped here without having run.
void AssetsLoadingPage::OnHide() {
    for (auto& cb : onAssetsLoadSuccess) engine::Log("Remove " + cb.name);
    onAssetsLoadSuccess.clear();
}

}  // namespace content
