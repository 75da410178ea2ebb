/*
 * Links the play button's tap to the asset gate and then to the scene change. The listener lives
 * from OnCreate to OnDestroy, and the level number is read anew at each show and each tap.
 */
#include "content/PlayButton.h"

#include "content/AssetGate.h"
#include "engine/Log.h"
#include "presentation/CutAnim.h"
#include "presentation/LanguageService.h"
#include "state/GameCommon.h"

namespace content {
namespace {
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` can't
    // loop forever.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}
}  // namespace

void PlayButton::OnCreate() {
    button_ = GetComponent<engine::Button>();
    if (!button_) return;
    buttonLife_ = button_->life();
    listener_ = button_->onClick.AddListener([this] { OnClick(); });
}

void PlayButton::OnDestroy() {
    // The button may be destroyed before this component; its life token tells, where the raw
    // pointer would dangle.
    if (button_ && listener_ && !buttonLife_.expired()) button_->onClick.RemoveListener(listener_);
}

void PlayButton::OnShow() {
    if (!leveltxt) return;
    std::string pattern = Language::LanguageService::GetStringByKey("Level XXX", "Level {0}");
    leveltxt->text = ReplaceAll(pattern, "{0}", std::to_string(state::GameCommon::level()));
}

void PlayButton::OnClick() {
    engine::LifeWeak self = life();
    // A retry runs the whole OnClick again, with the current level and a new gate check. The life
    // check comes before `this` is used, so a call after this component is gone does nothing.
    OnAssetsLoadSuccess again{"PlayButton.OnClick", [this, self] {
                                  if (!self.expired()) OnClick();
                              }};
    if (!AssetGate::CheckMainLevel(state::GameCommon::level(), std::move(again))) return;
    if (auto* cut = presentation::CutAnim::single) cut->LoadScene_Game();
    else engine::LogError("PlayButton: no scene transition");
}

}  // namespace content
