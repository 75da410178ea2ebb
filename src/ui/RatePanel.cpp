/*
 * Collects opinions in two ways: a card with five stars, and a like or dislike banner for the
 * current picture. A star click stores the score and repaints the row; the rate button then closes
 * the panel for a score of one to four, or opens the store page first for five. The banner keeps
 * one answer per picture id in the player prefs and derives its icons from that answer. The
 * builders at the end create the nodes and connect the clicks to both components.
 */
#include "ui/RatePanel.h"

#include <cmath>
#include <numbers>

#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "engine/TweenUI.h"
#include "platform/Device.h"
#include "play/PictureControl.h"
#include "state/DeviceInfo.h"
#include "state/GameCommon.h"
#include "state/MPlayerPrefs.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/SettingPanel.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Color;
using engine::Node;
using state::MPlayerPrefs;

// ------------------------------------------------------------- RatePanel

void RatePanel::OnCreate() {
    ClaimSingle(this);
    // The source is a function, so the singleton is read when the panel is asked for, not when it
    // is registered.
    PanelManager::RegisterPanelSource("ratePanel", [] { return PanelOf(RatePanel::single); });
    node()->SetActive(false);
}

void RatePanel::OnShow() { RatePoint(0); }

// Opens the panel at level 4 while the stored count is 0. The count then becomes 1, so a later
// call at the same level returns early, even after a restart. The timeline pause set here is
// released by CloseRatePanel.
void RatePanel::Open() {
    if (!MPlayerPrefs::HasKey(kOpenCount)) MPlayerPrefs::SetInt(kOpenCount, 0);
    int count = MPlayerPrefs::GetInt(kOpenCount);
    if (state::GameCommon::level() != 4 || count > 0) return;
    if (PanelManager* m = PanelManager::single) m->OpenRatePanel();
    links::TimelineSetPause(true);
    MPlayerPrefs::SetInt(kOpenCount, count + 1);
}

void RatePanel::OnClickStar(int n) {
    links::PlayClick();
    engine::Log("rate : " + std::to_string(n));
    rate = n;
    RatePoint(n);
}

// Lights the first n stars and makes the others transparent. With n = 3, indexes 0 to 2 are lit
// and 3 and 4 are not; n = 0 clears the row.
void RatePanel::RatePoint(int n) {
    for (int k = 0; k < int(stars.size()); ++k) {
        engine::Image* star = stars[k];
        if (!star) continue;
        Node* s = star->node();
        if (k < n) {
            // The alpha doubles as the record of which stars were lit. Going from 2 to 4 pops only
            // the third and fourth star, and the first two stay still.
            if (star->color.a < 0.1f) {
                s->localScale = {0, 0};
                engine::DOScale(s, 1.f, 0.15f).SetEase(engine::Ease::OutBack);
            }
            star->color = Color(1, 1, 1, 1);
        } else {
            star->color = Color(1, 1, 1, 0);
            s->localScale = {1, 1};
        }
    }
}

void RatePanel::OnRateBtnClick() {
    // Clicks are ignored during a shake. A second Shake would otherwise take a displaced x as the
    // resting position and leave the card off its place.
    if (isBounce) return;
    if (rate <= 0) {
        Shake();
        return;
    }
    // Stored for scores below five as well, before the branches part.
    MPlayerPrefs::SetInt(kAlreadyRate, 1);
    if (rate < 5) {
        engine::Log("Do Not Rate");
        CloseRatePanel();
        analytics::FlurryMsg::Report_RatePoint(rate);
        return;
    }
    analytics::FlurryMsg::Report_RatePoint(rate);
    engine::Log("rate : " + std::to_string(rate));
    platform::Device::OpenStorePage(state::DeviceInfo::PackageName());
    CloseRatePanel();
}

// Shared by the later button and by both outcomes of a rating, so each of these ways out releases
// the timeline.
void RatePanel::CloseRatePanel() {
    links::PlayClick();
    links::TimelineSetPause(false);
    if (PanelManager* m = PanelManager::single) m->CloseRatePanel();
    engine::Log("Close");
}

void RatePanel::Shake() {
    // Without a panel OnUpdate returns early and would never clear isBounce, which would block the
    // rate button for good. So the flag is raised only after this check.
    if (!panel) return;
    isBounce = true;
    shakeTime_ = 0;
    // The resting x is kept here; setting the time to 0 is what starts the motion in OnUpdate.
    shakeX_ = panel->localPosition.x;
}

void RatePanel::OnUpdate(float dt) {
    if (shakeTime_ < 0 || !panel) return;
    shakeTime_ += dt;
    if (shakeTime_ >= 0.2f) {
        // Puts back the exact resting x instead of the last point of the wave, so repeated shakes
        // do not add up to a drift.
        panel->localPosition.x = shakeX_;
        shakeTime_ = -1;
        isBounce = false;
        return;
    }
    // The sine changes sign every 0.05 s, so 0.2 s holds two full swings of 5 units to each side.
    // At 0.025 s the card is at +5, at 0.075 s at -5.
    panel->localPosition.x = shakeX_ + 5 * std::sin(shakeTime_ * std::numbers::pi_v<float> / 0.05f);
}

// --------------------------------------------------------- CommentBanner

void CommentBanner::OnStart() {
    bannerSwitch = false;
    ShowBanner(false);
}

void CommentBanner::ShowBanner(bool show) {
    if (banner) banner->SetActive(show);
    std::string key = kCommentKey + currentPicID;
    // HasKey tells "disliked" from "not answered yet", which the boolean alone could not. With no
    // stored answer, or an empty id, both icons stay normal.
    bool stored = !currentPicID.empty() && MPlayerPrefs::HasKey(key);
    bool liked = stored && MPlayerPrefs::GetBool(key);
    if (likeBtn) likeBtn->sprite = stored && liked ? like_green : like_normal;
    if (dislikeBtn) dislikeBtn->sprite = stored && !liked ? dislike_green : dislike_normal;
}

void CommentBanner::OnClickComment() {
    links::PlayClick();
    bannerSwitch = !bannerSwitch;
    // The id is fetched on each click and before the redraw, so the icons belong to the picture
    // being played. Without a PictureControl the earlier id stays in use.
    if (play::PictureControl::single) currentPicID = play::PictureControl::single->pictureID;
    ShowBanner(bannerSwitch);
}

void CommentBanner::Comment(bool like) {
    links::PlayClick();
    if (currentPicID.empty()) return;
    std::string key = kCommentKey + currentPicID;
    // A picture is judged once; the first answer stays.
    if (MPlayerPrefs::HasKey(key)) return;
    engine::Log(std::string(like ? "Like " : "Dislike ") + currentPicID);
    MPlayerPrefs::SetBool(key, like);
    // Repaints from the value just stored, which turns the chosen icon green and leaves the banner
    // open.
    ShowBanner(true);
}

void CommentBanner::OnClickLike() { Comment(true); }
void CommentBanner::OnClickDislike() { Comment(false); }
void CommentBanner::OnClickContact() { SendFeedbackMail(); }

// ----------------------------------------------------------------- scene

Node* BuildRatePanel(Node& canvas, int theme) {
    Node* n = art::AddNode(&canvas, "RatePanel", {920, 760});
    n->AddComponent<Panel>();
    auto* rate = n->AddComponent<RatePanel>();
    auto life = rate->life();
    // The card moves inside the panel's node, so the slide and the shake
    // do not fight over one position.
    Node* card = art::AddSprite(n, "Card", art::Sprite(theme, "panel_small.png"), {920, 760}, {}, true);
    rate->panel = card;
    art::AddRibbon(card, theme, "Start", "Rate_Title", 330);
    art::AddLocalText(art::AddNode(card, "Text", {780, 160}, {0, 150}), "Start", "Rate_Text", 42, theme);
    Node* row = art::AddNode(card, "Stars", {800, 150}, {0, -20});
    for (int i = 0; i < 5; ++i) {
        // Each handler needs its own copy of the score, 1 to 5. The stars stand 160 apart, from x
        // = -320 to 320, centred in the row.
        int point = i + 1;
        engine::Button* b = art::AddButton(row, "Star" + std::to_string(point), art::Sprite(theme, "star_empty.png"),
                                           {140, 140}, {-320.f + 160.f * float(i), 0}, [rate, life, point] {
                                               if (!life.expired()) rate->OnClickStar(point);
                                           });
        // The full star lies on top of the empty one. RatePoint fades only this upper image, so
        // the empty star shows through when it is transparent.
        rate->stars[size_t(i)] = art::AddSprite(b->node(), "Full", art::Sprite(theme, "star.png"), {140, 140})
                                     ->GetComponent<engine::Image>();
    }
    auto* rateBtn = art::AddButton(card, "Rate", art::Sprite(theme, "btn_primary.png"), {360, 150}, {200, -240}, [rate, life] {
        if (!life.expired()) rate->OnRateBtnClick();
    });
    art::LightOnArt(art::AddLocalText(art::AddNode(rateBtn->node(), "Text", {300, 100}, {0, 8}),
                    "Start", "Btn_Rate", 56, theme, true));
    auto* later = art::AddButton(card, "Later", art::Sprite(theme, "btn_secondary.png"), {360, 150}, {-200, -240}, [rate, life] {
        if (!life.expired()) rate->CloseRatePanel();
    });
    art::LightOnArt(art::AddLocalText(art::AddNode(later->node(), "Text", {300, 100}, {0, 8}),
                    "Common", "Btn_Later", 56, theme, true));
    return n;
}

Node* BuildCommentBanner(Node& parent, int theme, engine::Vec2 buttonPos, engine::Vec2 bannerPos) {
    // Created without a handler, because the component that handles the click lives on the
    // button's own node and can be added only afterwards.
    engine::Button* button = art::AddButton(&parent, "CommentBanner", art::Sprite(theme, "icon_comment.png"), {110, 110},
                                            buttonPos, {});
    auto* comment = button->node()->AddComponent<CommentBanner>();
    auto life = comment->life();
    button->onClick.AddListener([comment, life] {
        if (!life.expired()) comment->OnClickComment();
    });
    // The banner hangs beside the button, not inside it, so its buttons are
    // not the comment button's.
    Node* banner = art::AddSprite(&parent, "CommentBannerPlate", art::Sprite(theme, "toast_bg.png"), {840, 140}, bannerPos, true);
    comment->banner = banner;
    auto* q = art::AddLocalText(art::AddNode(banner, "Text", {460, 110}, {-150, 0}), "Game", "Comment_Question", 38, theme);
    q->color = Color::White();
    // This helper captures by reference but is used only while building. The click handler inside
    // copies the pointer, the token and the member function, so it can outlive this call.
    auto add = [&](const char* name, const std::string& sprite, float x, void (CommentBanner::*op)()) {
        return art::AddButton(banner, name, sprite, {104, 104}, {x, 0}, [comment, life, op] {
            if (!life.expired()) (comment->*op)();
        });
    };
    // The sprite names must be set before the buttons are made, since add() reads the normal ones
    // for their first look.
    comment->like_normal = art::Sprite(theme, "icon_like.png");
    comment->like_green = art::Sprite(theme, "icon_like_green.png");
    comment->dislike_normal = art::Sprite(theme, "icon_dislike.png");
    comment->dislike_green = art::Sprite(theme, "icon_dislike_green.png");
    comment->likeBtn = add("Like", comment->like_normal, 140, &CommentBanner::OnClickLike)
                           ->node()
                           ->GetComponent<engine::Image>();
    comment->dislikeBtn = add("Dislike", comment->dislike_normal, 254, &CommentBanner::OnClickDislike)
                              ->node()
                              ->GetComponent<engine::Image>();
    add("Contact", art::Sprite(theme, "icon_mail.png"), 368, &CommentBanner::OnClickContact);
    return button->node();
}

}  // namespace ui
