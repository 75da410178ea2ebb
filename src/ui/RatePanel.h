#pragma once
// The rating panel, shown once at the start of level 4, and the comment
// banner of the play screen (like or dislike the picture, write to support).
#include <array>
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace ui {

class RatePanel : public engine::Behaviour, public engine::Single<RatePanel> {
public:
    std::array<engine::Image*, 5> stars{};
    engine::Node* panel = nullptr;  // the part that shakes
    int rate = 5;
    bool isBounce = false;

    static constexpr const char* kOpenCount = "RatePanelOpenCount";
    static constexpr const char* kAlreadyRate = "AlreadyRate";

    void OnCreate() override;
    void OnShow() override;
    void OnUpdate(float dt) override;

    void Open();
    void OnClickStar(int n);
    void OnRateBtnClick();
    void CloseRatePanel();
    void RatePoint(int n);

private:
    void Shake();
    float shakeTime_ = -1;  // seconds into the shake; negative when none runs
    float shakeX_ = 0;
};

class CommentBanner : public engine::Behaviour {
public:
    std::string currentPicID;
    engine::Node* banner = nullptr;
    bool bannerSwitch = false;
    engine::Image* likeBtn = nullptr;
    engine::Image* dislikeBtn = nullptr;
    std::string like_normal, like_green, dislike_normal, dislike_green;

    static constexpr const char* kCommentKey = "PictureComment_";

    void OnStart() override;
    void OnClickComment();
    void OnClickLike();
    void OnClickDislike();
    void OnClickContact();

private:
    void ShowBanner(bool show);
    void Comment(bool like);
};

engine::Node* BuildRatePanel(engine::Node& canvas, int theme);
// The comment button (named "CommentBanner") with its banner, under `parent`.
engine::Node* BuildCommentBanner(engine::Node& parent, int theme, engine::Vec2 buttonPos, engine::Vec2 bannerPos);

}  // namespace ui
