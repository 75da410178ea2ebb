/*
 * Assembles the full set of panels for the game scene and a smaller set for the start scene. Both
 * builders set up the advert services, the purchaser and the panel manager first, then add the
 * panels, then the advert spinner, and finally put the coin layers in place. The order of creation
 * matters because siblings on the canvas are stacked in order. The guide reward panel and the
 * spinner are built here, while the other panels come from their own builders.
 */
#include "ui/GamePanels.h"

#include "ads/ADController.h"
#include "ads/ADloading.h"
#include "ads/InterADContorl.h"
#include "engine/Animation.h"
#include "engine/UI.h"
#include "presentation/AnimationEventScript.h"
#include "ui/FailPanel.h"
#include "ui/GuideRewardPanel.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"
#include "ui/Purchaser.h"
#include "ui/QuitPanel.h"
#include "ui/RatePanel.h"
#include "ui/SettingPanel.h"
#include "ui/ShoppingPanel.h"
#include "ui/SkipPanel.h"
#include "ui/SuccessPanel.h"
#include "ui/TimeoutPanel.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Color;
using engine::Node;

namespace {

// The coin counter's layer above every panel: made here, or moved last.
void TopLayers(Node& canvas) {
    // A coin counter built earlier has already made these layers. The names must stay equal to the
    // ones BuildCoinCounter looks for, or the canvas would get two sets.
    Node* high = canvas.Find("CoinHigh");
    if (!high) {
        high = canvas.AddChild("CoinHigh");
        high->Stretch();
    }
    high->SetAsLastSibling();
    if (!canvas.Find("CoinHide")) {
        Node* hide = canvas.AddChild("CoinHide");
        hide->Stretch();
        // Inactive, so whatever is moved under it is hidden.
        hide->SetActive(false);
    }
}

}  // namespace

Node* BuildAdSpinner(Node& canvas, int theme) {
    Node* n = art::AddNode(&canvas, "ADloading", {150, 150});
    Node* img = art::AddSprite(n, "Spinner", art::Sprite(theme, "spinner"), {150, 150});
    auto* spinner = n->AddComponent<ads::ADloading>();
    // The component sits on the outer node and is given the inner picture to work on.
    spinner->_rtrans = img;
    return n;
}

Node* BuildGuideRewardPanel(Node& canvas, int theme) {
    Node* n = canvas.AddChild("GuideRewardPanel");
    n->Stretch();
    // A black sheet at 72 percent over the whole canvas, behind the card.
    art::AddImage(n, "")->color = Color(0, 0, 0, 0.72f);
    auto* group = n->AddComponent<engine::CanvasGroup>();
    auto* panel = n->AddComponent<GuideRewardPanel>();
    panel->canvasGroup = group;
    auto life = panel->life();
    Node* card = art::AddSprite(n, "Card", art::Sprite(theme, "panel_bg"), {920, 1180}, {}, true);
    art::AddRibbon(card, theme, "Game", "GuideReward_Title", 530);
    art::AddLocalText(art::AddNode(card, "Text", {760, 180}, {0, 340}), "Game", "GuideReward_Text", 44, theme);
    Node* light = art::AddSprite(card, "Light", art::Sprite(theme, "light_rays"), {560, 560}, {0, 60});
    panel->lightImg = light->GetComponent<engine::Image>();
    Node* box = art::AddSprite(card, "Box", art::Sprite(theme, "gift_open_0"), {280, 280}, {0, 60});
    panel->boximg = box->GetComponent<engine::Image>();
    // Frames 0 to 5 of the opening box; the first also serves as the closed look and the last as
    // the open one, so the list must be filled before front and back are read.
    for (int i = 0; i < 6; ++i) panel->boxOpenSprite.push_back(art::Sprite(theme, "gift_open_" + std::to_string(i)));
    panel->box_close = panel->boxOpenSprite.front();
    panel->box_open = panel->boxOpenSprite.back();

    // The gift: 50 coins, 5 hints, 5 time uses, 1 skip.
    Node* prize = art::AddNode(card, "Reward", {820, 140}, {0, -180});
    panel->reward = prize->AddComponent<engine::CanvasGroup>();
    // Near the end of the opening the light fades in and turns, then the prize pops in.
    auto clipOn = [](Node* target, std::shared_ptr<engine::AnimationClip> clip) {
        auto* player = target->AddComponent<engine::Animation>();
        player->clip = std::move(clip);
        player->playAutomatically = false;
        return target->AddComponent<presentation::AnimationEventScript>();
    };
    auto lightClip = std::make_shared<engine::AnimationClip>("Light");
    // Clamping holds the last keys once the clip has run, so the light stays visible. It fades in
    // over 0.3 s and makes one full turn in 6 s, ending at the angle it began with.
    lightClip->wrapMode = engine::WrapMode::ClampForever;
    lightClip->AddCurve("", engine::AnimProperty::Alpha, {{0, 0}, {0.3f, 1}});
    lightClip->AddCurve("", engine::AnimProperty::Rotation, {{0, 0}, {6, -360}});
    panel->lightAnimScript = clipOn(light, lightClip);
    auto prizeClip = std::make_shared<engine::AnimationClip>("Prize");
    // A single key at time 0 makes the prize fully opaque from the clip's first moment.
    prizeClip->AddCurve("", engine::AnimProperty::GroupAlpha, {{0, 1}});
    for (auto axis : {engine::AnimProperty::ScaleX, engine::AnimProperty::ScaleY})
        prizeClip->AddCurve("", axis, {{0, 0.3f}, {0.28f, 1.08f}, {0.4f, 1}});
    panel->rewardAnimScript = clipOn(prize, prizeClip);
    struct Item { const char* sprite; const char* count; };
    // These counts are only text on the card and grant nothing, so a change to the gift has to be
    // made where it is paid out as well.
    const Item items[] = {{"coin", "50"}, {"item_hint", "5"}, {"item_time", "5"}, {"item_skip", "1"}};
    for (int i = 0; i < 4; ++i) {
        // Centres at -300, -100, 100 and 300, each with its icon 30 to the left and its count 55
        // to the right.
        float x = -300.f + 200.f * float(i);
        art::AddSprite(prize, items[i].sprite, art::Sprite(theme, items[i].sprite), {100, 100}, {x - 30, 0});
        auto* t = art::AddText(art::AddNode(prize, std::string("Count") + items[i].sprite, {90, 70}, {x + 55, -10}),
                               std::string("x") + items[i].count, 44, theme, true);
        // Only the coin count is kept for the panel to change later; the other three stay as
        // written.
        if (i == 0) panel->rewardText = t;
    }
    auto* claim = art::AddButton(card, "Claim", art::Sprite(theme, "btn_primary"), {380, 150}, {-210, -420}, [panel, life] {
        if (!life.expired()) panel->OnClickClaim();
    });
    art::LightOnArt(art::AddLocalText(art::AddNode(claim->node(), "Text", {320, 100}, {0, 8}),
                    "Common", "Btn_Claim", 54, theme, true));
    auto* claimAd = art::AddButton(card, "ClaimAd", art::Sprite(theme, "btn_ad"), {380, 150}, {210, -420}, [panel, life] {
        if (!life.expired()) panel->OnClickClaimAd();
    });
    art::AddSprite(claimAd->node(), "Icon", art::Sprite(theme, "icon_video"), {90, 90}, {-125, 8});
    art::LightOnArt(art::AddLocalText(art::AddNode(claimAd->node(), "Text", {240, 100}, {45, 8}),
                    "Game", "Reward_ClaimTriple", 46, theme,
                      true));
    return n;
}

// Builds everything for a canvas where levels are played; the manager is added before any of the
// panels.
void BuildGamePanels(Node& canvas, int theme) {
    ads::EnsureAdServices();
    EnsurePurchaser();
    PanelManager* manager = AddPanelManager(canvas);
    manager->node()->AddComponent<ads::InterADContorl>();
    Node* success = BuildSuccessPanel(canvas, theme);
    Node* guide = BuildGuideRewardPanel(canvas, theme);
    // The success panel is built first, so its link to the guide reward panel can be set only once
    // both exist.
    if (auto* s = success->GetComponent<SuccessPanel>()) s->guideRewardPanel = guide->GetComponent<GuideRewardPanel>();
    BuildFailPanel(canvas, theme);
    BuildTimeoutPanel(canvas, theme);
    BuildSkipPanel(canvas, theme);
    BuildPausePanel(canvas, theme);
    BuildShopPanel(canvas, theme);
    BuildSettingPanels(canvas, theme);
    BuildRatePanel(canvas, theme);
    BuildAdSpinner(canvas, theme);
    // Has to stay last: a panel added afterwards would be a later sibling and cover the flying
    // coins.
    TopLayers(canvas);
}

// The start scene has no level to win, fail or pause, so it gets the quit, shop and setting panels
// only, in the same overall order.
void BuildStartPanels(Node& canvas, int theme) {
    ads::EnsureAdServices();
    EnsurePurchaser();
    AddPanelManager(canvas);
    BuildQuitPanel(canvas, theme);
    BuildShopPanel(canvas, theme);
    BuildSettingPanels(canvas, theme);
    BuildAdSpinner(canvas, theme);
    TopLayers(canvas);
}

}  // namespace ui
