#include "scenes/StartScene.h"

#include "content/PlayButton.h"
#include "content/UpdatePanel.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "guide/GuideScene.h"
#include "play/HintObject.h"
#include "ui/CoinPanel.h"
#include "ui/GamePanels.h"
#include "state/GameCommon.h"
#include "state/StartGame.h"

namespace scenes {
namespace {

engine::Color Background(int theme) {
    return theme == 1 ? engine::Color(0.93f, 0.80f, 0.86f, 1) : engine::Color(0.08f, 0.10f, 0.25f, 1);
}

engine::Color Accent(int theme) {
    return theme == 1 ? engine::Color(0.45f, 0.70f, 0.35f, 1) : engine::Color(0.98f, 0.78f, 0.25f, 1);
}

}  // namespace

void BuildStartScene(engine::Node& root, int theme) {
    engine::Node* canvas = root.AddChild("Canvas");
    canvas->tag = "maincanvas";
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<state::GameCommon>();
    // The update prompt decides when it is made, before StartGame asks it.
    content::UpdatePanel::Ensure();
    canvas->AddComponent<state::StartGame>();

    engine::Node* bg = canvas->AddChild("Background");
    bg->Stretch();
    bg->AddComponent<engine::Image>()->color = Background(theme);

    engine::Node* level = canvas->AddChild("LevelText");
    level->sizeDelta = {700, 100};
    level->localPosition = {0, 120, 0};
    auto* levelText = level->AddComponent<engine::Text>();
    levelText->fontSize = 64;
    levelText->color = theme == 1 ? engine::Color(0.3f, 0.2f, 0.3f, 1) : engine::Color::White();

    engine::Node* play = canvas->AddChild("PlayButton");
    play->sizeDelta = {520, 170};
    play->localPosition = {0, -150, 0};
    play->AddComponent<engine::Image>()->color = Accent(theme);
    play->AddComponent<engine::Button>();
    // Checks the level's files, then changes to the game scene.
    play->AddComponent<content::PlayButton>()->leveltxt = levelText;
    engine::Node* label = play->AddChild("Text");
    label->Stretch();
    auto* playText = label->AddComponent<engine::Text>();
    playText->text = "Play";
    playText->fontSize = 72;

    // The coin counter, top right; its plus button opens the shop.
    engine::Node* top = canvas->AddChild("Top");
    top->Stretch();
    engine::Node* coins = ui::BuildCoinCounter(*top, theme);
    coins->anchorMin = coins->anchorMax = {1, 1};
    coins->localPosition = {-200, -96, 0};

    play::HintObject::Build(*canvas, theme);
    // Panels draw above the menu; the how-to-play panel goes after them.
    ui::BuildStartPanels(*canvas, theme);
    guide::BuildGuidePanel(*canvas, theme);
}

}  // namespace scenes
