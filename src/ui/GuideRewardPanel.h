#pragma once
// GuideRewardPanel: the welcome gift after the first level in the guide
// group, shown instead of the success panel. The gift is granted when the
// panel opens; claiming only plays the box opening, then the level goes on.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace presentation {
class AnimationEventScript;
}

namespace ui {

class GuideRewardPanel : public engine::Behaviour, public engine::Single<GuideRewardPanel> {
public:
    int rewardCount = 50;  // not used: the gift is fixed
    engine::Text* rewardText = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::CanvasGroup* reward = nullptr;
    engine::Image* boximg = nullptr;
    std::vector<std::string> boxOpenSprite;
    engine::Image* lightImg = nullptr;
    // Clips played near the end of the opening: the light, then the prize.
    presentation::AnimationEventScript* lightAnimScript = nullptr;
    presentation::AnimationEventScript* rewardAnimScript = nullptr;
    std::string box_close, box_open;
    bool claimed = false;

    void OnCreate() override;
    void Open();
    void Close();
    void Init();
    void OnClickClaim();
    void OnClickClaimAd();
    void OnVideoADReward();
    void OpenBox();
    void GetReward();

private:
    engine::Routine OpenAnim();
    void LightAnim();
    void RewardAnim();
};

}  // namespace ui
