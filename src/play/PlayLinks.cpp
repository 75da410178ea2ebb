#include "play/PlayLinks.h"

#include "engine/Log.h"
#include "presentation/AudioManager.h"
#include "presentation/Vibrator.h"
#include "state/GameCommon.h"
#include "ui/PanelManager.h"

#if __has_include("ui/SuccessPanel.h")
#include "ui/SuccessPanel.h"
#define PLAY_HAS_SUCCESS 1
#endif
#if __has_include("ui/FailPanel.h")
#include "ui/FailPanel.h"
#define PLAY_HAS_FAIL 1
#endif
#if __has_include("ui/TimeoutPanel.h")
#include "ui/TimeoutPanel.h"
#define PLAY_HAS_TIMEOUT 1
#endif
#if __has_include("ui/SkipPanel.h")
#include "ui/SkipPanel.h"
#define PLAY_HAS_SKIP 1
#endif
#if __has_include("ui/CoinPanel.h")
#include "ui/CoinPanel.h"
#define PLAY_HAS_COIN 1
#endif
#if __has_include("ui/ShoppingPanel.h")
#include "ui/ShoppingPanel.h"
#define PLAY_HAS_SHOP 1
#endif
#if __has_include("ui/RatePanel.h")
#include "ui/RatePanel.h"
#define PLAY_HAS_RATE 1
#endif
#if __has_include("ui/PausePanel.h")
#include "ui/PausePanel.h"
#define PLAY_HAS_PAUSE 1
#endif
#if __has_include("ads/InterADContorl.h")
#include "ads/InterADContorl.h"
#define PLAY_HAS_INTERAD 1
#endif
#if __has_include("content/AssetsDownload.h")
#include "content/AssetsDownload.h"
#define PLAY_HAS_DOWNLOAD 1
#endif
#if __has_include("guide/GuideManager.h")
#include "guide/GuideManager.h"
#define PLAY_HAS_GUIDE 1
#endif
#if __has_include("guide/GuidePanel.h")
#include "guide/GuidePanel.h"
#define PLAY_HAS_GUIDEPANEL 1
#endif
#if __has_include("guide/TimeoutGuide.h")
#include "guide/TimeoutGuide.h"
#define PLAY_HAS_TIMEOUTGUIDE 1
#endif
#if __has_include("modes/AlbumPlayControl.h")
#include "modes/AlbumPlayControl.h"
#define PLAY_HAS_ALBUM 1
#endif
#if __has_include("presentation/LanguageService.h")
#include "presentation/LanguageService.h"
#define PLAY_HAS_LANGUAGE 1
#endif

namespace play::links {

void OpenSuccessPanel() {
#ifdef PLAY_HAS_SUCCESS
    if (ui::SuccessPanel::single) ui::SuccessPanel::single->Open();
#endif
}

void OpenFailPanel() {
#ifdef PLAY_HAS_FAIL
    if (ui::FailPanel::single) ui::FailPanel::single->Open();
#endif
}

void OpenTimeoutPanel() {
#ifdef PLAY_HAS_TIMEOUT
    if (ui::TimeoutPanel::single) ui::TimeoutPanel::single->Open();
#endif
}

bool SkipPanelShowing() {
#ifdef PLAY_HAS_SKIP
    auto* p = ui::SkipPanel::single;
    return p && p->node() && p->node()->activeInHierarchy();
#else
    return false;
#endif
}

void CloseSkipPanel() {
#ifdef PLAY_HAS_SKIP
    if (ui::SkipPanel::single) ui::SkipPanel::single->Close();
#endif
}

bool OpenSkipPanel(const std::string& text) {
#ifdef PLAY_HAS_SKIP
    if (!ui::SkipPanel::single) return false;
    ui::SkipPanel::single->SetText(text);
    ui::SkipPanel::single->Open();
    return true;
#else
    (void)text;
    return false;
#endif
}

void OpenShop() {
#ifdef PLAY_HAS_SHOP
    if (ui::ShoppingPanel::single) ui::ShoppingPanel::single->Open();
#endif
}

void SpendCoin(int cost) {
#ifdef PLAY_HAS_COIN
    if (ui::CoinPanel::single) {
        ui::CoinPanel::single->SpendCoin(cost);
        return;
    }
#endif
    state::GameCommon::AddCoin(-cost);
}

void UpdateCoin() {
#ifdef PLAY_HAS_COIN
    if (ui::CoinPanel::single) ui::CoinPanel::single->UpdateCoin();
#endif
}

void OpenRatePanel() {
#ifdef PLAY_HAS_RATE
    if (ui::RatePanel::single) ui::RatePanel::single->Open();
#endif
}

void ShowInterAd() {
#ifdef PLAY_HAS_INTERAD
    if (ads::InterADContorl::single) ads::InterADContorl::single->ShowInterAd();
#endif
}

void OpenPausePanel() {
#ifdef PLAY_HAS_PAUSE
    if (ui::PausePanel::single) ui::PausePanel::single->Open();
#endif
}

void StartDownload() {
#ifdef PLAY_HAS_DOWNLOAD
    if (content::AssetsDownload::single) content::AssetsDownload::single->StartDownload(nullptr);
#endif
}

bool GuideExists() {
#ifdef PLAY_HAS_GUIDE
    return guide::GuideManager::single != nullptr;
#else
    return false;
#endif
}

#ifdef PLAY_HAS_GUIDE
#define PLAY_GUIDE(call) \
    do {                 \
        if (auto* g = guide::GuideManager::single) g->call; \
    } while (0)
#else
#define PLAY_GUIDE(call) \
    do {                 \
    } while (0)
#endif

bool PicGuideState() {
#ifdef PLAY_HAS_GUIDE
    return guide::GuideManager::single && guide::GuideManager::single->picguide_state;
#else
    return false;
#endif
}

bool GuideHasFocus() {
#ifdef PLAY_HAS_GUIDE
    return guide::GuideManager::single && guide::GuideManager::single->isfocus;
#else
    return false;
#endif
}

void ClosePictureGuide() { PLAY_GUIDE(ClosePictureGuide()); }
void OpenSpecialGuide() { PLAY_GUIDE(OpenSpecialGuide()); }
void CloseSpecialGuide() { PLAY_GUIDE(CloseSpecialGuide()); }
void StartGuideProcess() { PLAY_GUIDE(StartGuideProcess()); }
void CloseGuideProcess() { PLAY_GUIDE(CloseGuideProcess()); }
void SetScalingRemind(bool active) {
    (void)active;
    PLAY_GUIDE(SetScalingRemind(active));
}
void SetFocusDifference(int index) {
    (void)index;
    PLAY_GUIDE(SetFocusDifference(index));
}
void GuideGetReward() { PLAY_GUIDE(GetReward()); }

void OpenGuidePanel() {
#ifdef PLAY_HAS_GUIDEPANEL
    if (guide::GuidePanel::single) guide::GuidePanel::single->Open();
#endif
}

bool GuidePanelShowing() {
#ifdef PLAY_HAS_GUIDEPANEL
    auto* p = guide::GuidePanel::single;
    return p && p->node() && p->node()->activeInHierarchy();
#else
    return false;
#endif
}

bool TimeoutGuideShowing() {
#ifdef PLAY_HAS_TIMEOUTGUIDE
    auto* t = guide::TimeoutGuide::single;
    return t && t->node() && t->node()->activeInHierarchy();
#else
    return false;
#endif
}

void ShowTimeoutGuide() {
#ifdef PLAY_HAS_TIMEOUTGUIDE
    if (guide::TimeoutGuide::single) guide::TimeoutGuide::single->ShowGuide();
#endif
}

void HideTimeoutGuide() {
#ifdef PLAY_HAS_TIMEOUTGUIDE
    if (guide::TimeoutGuide::single) guide::TimeoutGuide::single->HideGuide();
#endif
}

bool AlbumControllerExists() {
#ifdef PLAY_HAS_ALBUM
    return modes::AlbumPlayControl::single != nullptr;
#else
    return false;
#endif
}

void AlbumReadData() {
#ifdef PLAY_HAS_ALBUM
    if (modes::AlbumPlayControl::single) modes::AlbumPlayControl::single->ReadData();
#endif
}

void AlbumSuccess() {
#ifdef PLAY_HAS_ALBUM
    if (modes::AlbumPlayControl::single) modes::AlbumPlayControl::single->Success();
#endif
}

void AlbumOpenSuccessPanel() {
#ifdef PLAY_HAS_ALBUM
    if (modes::AlbumPlayControl::single) modes::AlbumPlayControl::single->OpenSuccessPanel();
#endif
}

int AlbumCount() {
#ifdef PLAY_HAS_ALBUM
    return modes::AlbumData::GetAlbumCount(modes::AlbumData::cur_Album);
#else
    return 0;
#endif
}

int AlbumIndex() {
#ifdef PLAY_HAS_ALBUM
    return modes::AlbumData::cur_Index;
#else
    return 0;
#endif
}

std::string Localize(const std::string& key) {
#ifdef PLAY_HAS_LANGUAGE
    return presentation::LanguageService::GetStringByKey(key, key);
#else
    return key;
#endif
}

void PlaySound(const std::string& clip, float volume) {
    auto* a = presentation::AudioManager::single;
    if (!a) return;
    const std::string* path = nullptr;
    if (clip == "right") path = &a->right;
    else if (clip == "wrong") path = &a->wrong;
    else if (clip == "wrong2") path = &a->wrong2;
    else if (clip == "hint") path = &a->hint;
    else if (clip == "pass") path = &a->pass;
    else if (clip == "timeup") path = &a->timeup;
    else if (clip == "itemremind") path = &a->itemremind;
    if (path) a->PlaySound(*path, volume);
    else engine::LogWarning("PlaySound: unknown clip " + clip);
}

void PlayClick() {
    if (auto* a = presentation::AudioManager::single) a->PlayClick();
}

void Vibrate(long milliseconds) { presentation::Vibrator::Vibrate(milliseconds); }

}  // namespace play::links
