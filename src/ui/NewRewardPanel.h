#pragma once
// NewRewardPanel: the bonus box panel inside the success panel (10 coins, or
// 30 after an advert). GuideRewardPanel: the welcome gift after the first
// level in the guide group (50 coins and free item uses, granted on opening).
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace ui {

class NewRewardPanel : public engine::Behaviour {
public:
    int rewardCount = 10;
    engine::Text* rewardText = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::CanvasGroup* reward = nullptr;
    engine::Image* boximg = nullptr;
    std::string box_close, box_open;
    bool claimed = false;

    void Open();
    void Close();
    void Init();
    void SetRewardCount(int count);
    void OnClickClaim();
    void OnClickClaimAd();
    void OnVideoADReward();
    void OpenBox();
    void GetReward();
};

}  // namespace ui
