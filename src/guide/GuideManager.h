#pragma once
// The one driver of the play scene's spotlights, hands and guide texts: the
// hint spotlight, the interactive first-level guide with its pinch reminder,
// the special levels' title guide and the hand-off to the guide reward.
#include <cstdint>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace play {
class Picture;
}

namespace guide {

class GuideHand;
class GuideMask;
class GuideText;
class RectGuideMask;
class ScaleRemind;

class GuideManager : public engine::Behaviour, public engine::Single<GuideManager> {
public:
    engine::Node* rewardPanel = nullptr;
    GuideText* guideText = nullptr;
    RectGuideMask* rectGuideMask = nullptr;
    engine::Node* hand_leveltext = nullptr;
    GuideMask* guideMask1 = nullptr;
    GuideMask* guideMask2 = nullptr;
    GuideHand* hand1 = nullptr;
    GuideHand* hand2 = nullptr;
    engine::Node* itemMask = nullptr;
    engine::Node* Bottom = nullptr;
    ScaleRemind* remind1 = nullptr;
    ScaleRemind* remind2 = nullptr;
    engine::Node* timeline = nullptr;
    bool picguide_state = false;
    bool isfocus = false;
    bool scalingRemind = false;
    // The special levels' title guide is up: it holds the focus, so the
    // clock stands still and the pictures do not zoom until the title is tapped.
    bool titleguide_state = false;

    static constexpr const char* kSpecialGuideKey = "SpecialLevelSkip_Guide";

    void OnCreate() override;
    void OnDestroy() override;

    void StartGuideProcess();
    void CloseGuideProcess();
    void SetPictureGuideTarget(int index);
    void SetFocusDifference(int index);
    void ClosePictureGuide();
    void SetScalingRemind(bool active);
    void ShowGuideText(const std::string& txt);
    void ShowGuideTextSlow(const std::string& txt);
    void OpenSpecialGuide();
    void CloseSpecialGuide();
    void SetSpecialLevelSkipGuide();
    void GetReward();

private:
    engine::Routine GuideProcess();
    void SetBarsVisible(bool visible);
    void ShowHands(bool show);
    void PlaceHand(engine::Node* hand, play::Picture* picture, int index);
    void PlaceRemind(ScaleRemind* remind, play::Picture* picture, int index);
    void BringMarkIntoView(int index);
    void PlaceBubble();
    std::uint64_t process_ = 0;
    engine::Tween handWait_;
    engine::LifeWeak hiddenBars_[3];
};

}  // namespace guide
