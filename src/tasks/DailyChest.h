#pragma once
// The two chests of the daily task panel. The daily chest fills with the
// day's claims and opens at 8 for a free hint and a star; the star chest
// gathers those stars across days and opens at 5 for 50 coins. A chest that
// can open pulses and shakes; tapped too early it shows a short bubble.
#include <string>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace effects {
class BreathAnim;
}

namespace tasks {

class StarChest;

// The hint bubble both chests share: shown at full alpha, faded out after a
// pause; a tap while it shows starts the fade over.
struct ChestBubble {
    engine::Node* rewardObj = nullptr;   // the bubble (with a canvas group)
    engine::Tween tween;
    engine::Node* guide = nullptr;       // moved into the bubble
    engine::Text* guidetext = nullptr;

    void Show(const std::string& key);
    void ShowAgain(const std::string& key);
    bool showing() const;
};

class DailyChest : public engine::Behaviour {
public:
    engine::Image* chestImg = nullptr;
    std::string chestSprite_open, chestSprite_close;
    engine::Text* targetTxt = nullptr;
    engine::Image* targetfillImg = nullptr;
    engine::Text* rewardTxt = nullptr;
    int rewardCount = 0;
    int target = 8;
    int jindu = 0;
    StarChest* starchest = nullptr;
    bool gotReward = false;
    ChestBubble bubble;
    engine::Node* targetStar = nullptr;  // where the flying star lands
    engine::Node* animObj = nullptr;
    engine::Image* item = nullptr;       // the hint reward
    engine::Image* star = nullptr;       // the star reward
    engine::Node* ogpath = nullptr;
    engine::Node* itempath = nullptr;
    engine::Node* starpath = nullptr;
    effects::BreathAnim* breath = nullptr;

    void Init();
    void SetJindu(int count, bool delay);
    void OnClickChest();
    void GetReward();
    void GetRewardAnim();
    void Show();
    void ShowAgain();

    // Full and not opened today.
    bool ready() const { return jindu >= target && !gotReward; }

private:
    void Finish();
    engine::Tween fill_;
};

class StarChest : public engine::Behaviour {
public:
    engine::Image* chestImg = nullptr;
    std::string chestSprite_open, chestSprite_close;
    ChestBubble bubble;
    engine::Text* targetTxt = nullptr;
    engine::Image* targetfillImg = nullptr;
    int target = 5;
    int jindu = 0;
    effects::BreathAnim* breath = nullptr;

    void Init();
    void SetJindu(int count, bool delay, float delaytime);
    void OnClick();
    void GetReward();
    void Show();
    void ShowAgain();

    bool ready() const { return jindu >= target; }

private:
    void Finish(int count, bool delayed);
    engine::Tween fill_;
};

}  // namespace tasks
