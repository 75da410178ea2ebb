/*
 * Gathers start-up's calls into the advert, content, play, promo and audio code behind plain
 * functions, so callers need none of those headers. Where a function goes through a single
 * pointer, it tests the pointer first.
 */
#include "state/StateLinks.h"

#include "ads/ADController.h"
#include "ads/OpenAdManager.h"
#include "analytics/LogView.h"
#include "content/DeliveryServices.h"
#include "content/UpdatePanel.h"
#include "play/PictureControl.h"
#include "presentation/AudioManager.h"
#include "presentation/LanguageService.h"
#include "promo/PushManager.h"
#include "ui/Purchaser.h"

namespace state::links {

bool OpenAdFinished() { return ads::OpenAdManager::single && ads::OpenAdManager::single->finished; }

void ShowOpenAd() {
    if (ads::OpenAdManager::single) ads::OpenAdManager::single->ShowAd();
}

void ReadLanguageFiles() { Language::LanguageService::ReadJsonFiles(); }

// A static member, so it can be read with no UpdatePanel present; InitUpdatePrompt needs the
// object itself.
bool UpdateNeedsRemind() { return content::UpdatePanel::isNeedRemind; }

void InitUpdatePrompt() {
    if (content::UpdatePanel::single) content::UpdatePanel::single->InitUpdate();
}

bool TimeLimitMode() { return play::PictureControl::single && play::PictureControl::single->TimeLimitMode; }

void EnsurePersistentServices() {
    content::EnsureDeliveryServices();
    ui::EnsurePurchaser();
    ads::EnsureAdServices();
    promo::EnsurePushManager();
    analytics::LogView::Ensure();
    presentation::EnsureAudioManager();
}

}  // namespace state::links
