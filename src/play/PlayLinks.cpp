/*
 * Forwards play's requests to the panels, guide, adverts, downloads, albums and audio, so play
 * code need not include their headers or test whether a scene has them. Most calls look up the
 * target's `single` at the moment of use and drop the request when it is null; queries then answer
 * false. Nothing is cached here, so an object that appears or goes away between calls is picked up
 * by the next one.
 */
#include "play/PlayLinks.h"

#include "ads/InterADContorl.h"
#include "content/AssetsDownload.h"
#include "engine/Log.h"
#include "guide/GuideManager.h"
#include "guide/GuidePanel.h"
#include "guide/TimeoutGuide.h"
#include "modes/AlbumData.h"
#include "modes/AlbumPlayControl.h"
#include "presentation/AudioManager.h"
#include "presentation/LanguageService.h"
#include "presentation/Vibrator.h"
#include "state/GameCommon.h"
#include "ui/CoinPanel.h"
#include "ui/FailPanel.h"
#include "ui/RatePanel.h"
#include "ui/ShoppingPanel.h"
#include "ui/SkipPanel.h"
#include "ui/SuccessPanel.h"
#include "ui/TimeoutPanel.h"

namespace play::links {

void OpenSuccessPanel() {
    if (ui::SuccessPanel::single) ui::SuccessPanel::single->Open();
}

void OpenFailPanel() {
    if (ui::FailPanel::single) ui::FailPanel::single->Open();
}

void OpenTimeoutPanel() {
    if (ui::TimeoutPanel::single) ui::TimeoutPanel::single->Open();
}

bool SkipPanelShowing() {
    auto* p = ui::SkipPanel::single;
    // The panel object can exist while hidden, so existence alone is not enough; a hidden parent
    // also counts as not showing.
    return p && p->node() && p->node()->activeInHierarchy();
}

void CloseSkipPanel() {
    if (ui::SkipPanel::single) ui::SkipPanel::single->Close();
}

// The text goes in before the panel opens, so it does not appear with the previous message. The
// result lets the caller choose another course when nothing could be opened.
bool OpenSkipPanel(const std::string& text) {
    if (!ui::SkipPanel::single) return false;
    ui::SkipPanel::single->SetText(text);
    ui::SkipPanel::single->Open();
    return true;
}

void OpenShop() {
    if (ui::ShoppingPanel::single) ui::ShoppingPanel::single->Open();
}

void SpendCoin(int cost) {
    if (ui::CoinPanel::single) {
        ui::CoinPanel::single->SpendCoin(cost);
        return;
    }
    // Without a counter to animate the change, the cost is added as a negative amount: a cost of
    // 30 becomes AddCoin(-30).
    state::GameCommon::AddCoin(-cost);
}

void UpdateCoin() {
    if (ui::CoinPanel::single) ui::CoinPanel::single->UpdateCoin();
}

void OpenRatePanel() {
    if (ui::RatePanel::single) ui::RatePanel::single->Open();
}

void ShowInterAd() {
    if (ads::InterADContorl::single) ads::InterADContorl::single->ShowInterAd();
}

void StartDownload() {
    if (content::AssetsDownload::single) content::AssetsDownload::single->StartDownload(nullptr);
}

bool GuideExists() { return guide::GuideManager::single != nullptr; }

bool PicGuideState() {
    // The null test comes first and short-circuits, so a scene without a guide reports no guide
    // state and, for one, leaves PicScaleCtrl::Enlarge unblocked.
    return guide::GuideManager::single && guide::GuideManager::single->picguide_state;
}

bool TitleGuideState() {
    return guide::GuideManager::single && guide::GuideManager::single->titleguide_state;
}

bool GuideHasFocus() {
    return guide::GuideManager::single && guide::GuideManager::single->isfocus;
}

void ClosePictureGuide() {
    if (auto* g = guide::GuideManager::single) g->ClosePictureGuide();
}
void OpenSpecialGuide() {
    if (auto* g = guide::GuideManager::single) g->OpenSpecialGuide();
}
void CloseSpecialGuide() {
    if (auto* g = guide::GuideManager::single) g->CloseSpecialGuide();
}
void StartGuideProcess() {
    if (auto* g = guide::GuideManager::single) g->StartGuideProcess();
}
void CloseGuideProcess() {
    if (auto* g = guide::GuideManager::single) g->CloseGuideProcess();
}
void SetScalingRemind(bool active) {
    if (auto* g = guide::GuideManager::single) g->SetScalingRemind(active);
}
void SetFocusDifference(int index) {
    if (auto* g = guide::GuideManager::single) g->SetFocusDifference(index);
}
void GuideGetReward() {
    if (auto* g = guide::GuideManager::single) g->GetReward();
}

void OpenGuidePanel() {
    if (guide::GuidePanel::single) guide::GuidePanel::single->Open();
}

bool GuidePanelShowing() {
    auto* p = guide::GuidePanel::single;
    return p && p->node() && p->node()->activeInHierarchy();
}

bool TimeoutGuideShowing() {
    auto* t = guide::TimeoutGuide::single;
    return t && t->node() && t->node()->activeInHierarchy();
}

void ShowTimeoutGuide() {
    if (guide::TimeoutGuide::single) guide::TimeoutGuide::single->ShowGuide();
}

void HideTimeoutGuide() {
    if (guide::TimeoutGuide::single) guide::TimeoutGuide::single->HideGuide();
}

// Lets callers tell a missing album controller from one that was called, since the album calls
// below return nothing.
bool AlbumControllerExists() { return modes::AlbumPlayControl::single != nullptr; }

void AlbumReadData() {
    if (modes::AlbumPlayControl::single) modes::AlbumPlayControl::single->ReadData();
}

void AlbumSuccess() {
    if (modes::AlbumPlayControl::single) modes::AlbumPlayControl::single->Success();
}

void AlbumOpenSuccessPanel() {
    if (modes::AlbumPlayControl::single) modes::AlbumPlayControl::single->OpenSuccessPanel();
}

// Reads the album data directly, so the count and the index are available even when no album
// controller exists.
int AlbumCount() { return modes::AlbumData::GetAlbumCount(modes::AlbumData::cur_Album); }

int AlbumIndex() { return modes::AlbumData::cur_Index; }

std::string Localize(const std::string& key) {
    // The key is passed a second time as the fallback text, so an untranslated key shows up as
    // itself and not as a blank label.
    return presentation::LanguageService::GetStringByKey(key, key);
}

void PlaySound(const std::string& clip, float volume) {
    auto* a = presentation::AudioManager::single;
    if (!a) return;
    // Points at the audio manager's own path field, so the clip names used by play stay separate
    // from the sound files. It remains null when no name matches.
    const std::string* path = nullptr;
    if (clip == "right") path = &a->right;
    else if (clip == "wrong") path = &a->wrong;
    else if (clip == "wrong2") path = &a->wrong2;
    else if (clip == "hint") path = &a->hint;
    else if (clip == "pass") path = &a->pass;
    else if (clip == "timeup") path = &a->timeup;
    else if (clip == "itemremind") path = &a->itemremind;
    // Names must match exactly: "right" plays, while "Right" only logs a warning. With no audio
    // manager the function has already returned, so a wrong name goes unreported there.
    if (path) a->PlaySound(*path, volume);
    else engine::LogWarning("PlaySound: unknown clip " + clip);
}

void PlayClick() {
    if (auto* a = presentation::AudioManager::single) a->PlayClick();
}

// A static call, so unlike the sound functions it needs no object in the scene.
void Vibrate(long milliseconds) { presentation::Vibrator::Vibrate(milliseconds); }

}  // namespace play::links
