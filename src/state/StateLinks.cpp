#include "state/StateLinks.h"

#include "engine/Log.h"
#if __has_include("ads/OpenAdManager.h")
#include "ads/OpenAdManager.h"
#define QUIBBLY_HAS_OPEN_AD 1
#endif
#if __has_include("presentation/LanguageService.h")
#include "presentation/LanguageService.h"
#define QUIBBLY_HAS_LANGUAGE_SERVICE 1
#endif
#if __has_include("content/UpdatePanel.h")
#include "content/UpdatePanel.h"
#define QUIBBLY_HAS_UPDATE_PANEL 1
#endif
#if __has_include("play/PictureControl.h")
#include "play/PictureControl.h"
#define QUIBBLY_HAS_PICTURE_CONTROL 1
#endif
#if __has_include("content/DeliveryServices.h")
#include "content/DeliveryServices.h"
#define QUIBBLY_HAS_DELIVERY_SERVICES 1
#endif
#if __has_include("ui/Purchaser.h")
#include "ui/Purchaser.h"
#define QUIBBLY_HAS_PURCHASER 1
#endif
#if __has_include("ads/ADController.h")
#include "ads/ADController.h"
#define QUIBBLY_HAS_AD_SERVICES 1
#endif

namespace state::links {

bool OpenAdFinished() {
#ifdef QUIBBLY_HAS_OPEN_AD
    return ads::OpenAdManager::single && ads::OpenAdManager::single->finished;
#else
    return false;
#endif
}

void ShowOpenAd() {
#ifdef QUIBBLY_HAS_OPEN_AD
    if (ads::OpenAdManager::single) ads::OpenAdManager::single->ShowAd();
#endif
}

void ReadLanguageFiles() {
#ifdef QUIBBLY_HAS_LANGUAGE_SERVICE
    Language::LanguageService::ReadJsonFiles();
#endif
}

bool UpdateNeedsRemind() {
#ifdef QUIBBLY_HAS_UPDATE_PANEL
    return content::UpdatePanel::isNeedRemind;
#else
    return false;
#endif
}

void InitUpdatePrompt() {
#ifdef QUIBBLY_HAS_UPDATE_PANEL
    if (content::UpdatePanel::single) content::UpdatePanel::single->InitUpdate();
#endif
}

bool TimeLimitMode() {
#ifdef QUIBBLY_HAS_PICTURE_CONTROL
    return play::PictureControl::single && play::PictureControl::single->TimeLimitMode;
#else
    return false;
#endif
}

void EnsurePersistentServices() {
#ifdef QUIBBLY_HAS_DELIVERY_SERVICES
    content::EnsureDeliveryServices();
#endif
#ifdef QUIBBLY_HAS_PURCHASER
    ui::EnsurePurchaser();
#endif
#ifdef QUIBBLY_HAS_AD_SERVICES
    ads::EnsureAdServices();
#endif
}

}  // namespace state::links
