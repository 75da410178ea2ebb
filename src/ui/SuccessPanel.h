#pragma once
// SuccessPanel: the level is won. It fills the bonus bar (a box every ten
// wins, 15 coins), offers 12 coins for an advert once per opening, and starts
// the next normal or special level. It shows and hides itself, outside the
// panel manager.
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/UI.h"

namespace ui {

}  // namespace ui

namespace presentation {
class AnimationEventScript;
}

namespace ui {

class RewardLine;
class RewardBox;
class NewRewardPanel;
class GuideRewardPanel;

class SuccessPanel : public engine::Behaviour, public engine::Single<SuccessPanel> {
public:
    engine::Image* picture = nullptr;
    RewardLine* rewardLine = nullptr;
    RewardBox* rewardBox = nullptr;
    engine::ParticleBurst* particle = nullptr;
    engine::CanvasGroup* Ad_Group = nullptr;
    engine::Node* specialbtn = nullptr;
    engine::Button* adbtn = nullptr;
    engine::CanvasGroup* title = nullptr;
    engine::CanvasGroup* cup = nullptr;
    engine::CanvasGroup* reward = nullptr;
    NewRewardPanel* rewardPanel = nullptr;
    GuideRewardPanel* guideRewardPanel = nullptr;
    int theme = 0;
    // The flower look's opening clip; its end event runs OnAnimEnd.
    presentation::AnimationEventScript* openAnim = nullptr;

    void OnCreate() override;
    void OnHide() override;

    void Open();
    void Close();
    void OnAnimEnd();
    void SetButton();
    void OnClickAD();
    void OnAdReward();
    void OnClickBox();
    void GetReward();
    void OnClickContinue();
    void OnClickContinue_SpecialLevel();
    void push();
    void pull();

private:
    void PlayEntrance();
    void ReleasePicture();
};

engine::Node* BuildSuccessPanel(engine::Node& canvas, int theme);

}  // namespace ui
