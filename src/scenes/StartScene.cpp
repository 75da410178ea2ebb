#include "scenes/StartScene.h"

#include "content/PlayButton.h"
#include "content/UpdatePanel.h"
#include "effects/BreathAnim.h"
#include "effects/CanvasScale.h"
#include "effects/starAnim.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "guide/GuidePanel.h"
#include "guide/GuideScene.h"
#include "modes/AlbumEnter.h"
#include "modes/AlbumPanel.h"
#include "play/HintObject.h"
#include "scenes/Decorations.h"
#include "state/GameCommon.h"
#include "state/StartGame.h"
#include "tasks/DailyTask.h"
#include "ui/CoinPanel.h"
#include "ui/GamePanels.h"
#include "ui/SettingPanel.h"
#include "ui/ShoppingPanel.h"
#include "ui/ThemePanel.h"
#include "ui/UiArt.h"

namespace scenes {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Starts the play button's pulse and the logo's gentle bob once the scene is live.
class StartMenuMotion : public engine::Behaviour {
public:
    effects::BreathAnim* breath = nullptr;
    Node* logo = nullptr;
    void OnStart() override {
        if (breath) breath->Play(9999);
        if (logo)
            engine::DOLocalMoveY(logo, logo->localPosition.y + 18, 1.6f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
    }
};

// Night sky: twinkling stars scattered over the upper half.
void AddStars(Node* canvas, int theme) {
    const Vec2 spots[] = {{-420, 820}, {-250, 690}, {380, 760}, {455, 560}, {-470, 430},
                          {260, 420}, {-120, 900}, {120, 640}, {-330, 240}, {420, 250}};
    float delay = 0;
    for (Vec2 p : spots) {
        Node* n = ui::art::AddSprite(canvas, "Star", ui::art::Sprite(theme, "deco_twinkle.png"), {70, 70}, p);
        auto* twinkle = n->AddComponent<effects::starAnim>();
        twinkle->starImg = n->GetComponent<engine::Image>();
        twinkle->startTime = delay;
        twinkle->deltaTime = 0.7f * float(int(delay * 10) % 3);
        delay += 0.45f;
    }
}

// Blossoms framing the menu in the flower theme.
void AddFlowers(Node* canvas, int theme) {
    struct Spot { Vec2 pos; float size, rot; const char* sprite; };
    const Spot spots[] = {{{-460, 860}, 220, -15, "deco_flower_pink.png"},
                          {{480, -330}, 150, 20, "deco_flower_yellow.png"},
                          {{-480, -620}, 200, 10, "deco_flower_yellow.png"},
                          {{455, -760}, 240, -25, "deco_flower_pink.png"},
                          {{-470, 650}, 130, 40, "deco_leaf.png"},
                          {{380, -560}, 140, -30, "deco_leaf.png"}};
    for (const Spot& s : spots) {
        Node* n = ui::art::AddSprite(canvas, "Blossom", ui::art::Sprite(theme, s.sprite), {s.size, s.size}, s.pos);
        n->localRotation = s.rot;
        engine::DORotate(n, s.rot + 8, 2.4f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

}  // namespace

void BuildStartScene(engine::Node& root, int theme) {
    using namespace ui::art;
    Node* canvas = root.AddChild("Canvas");
    canvas->tag = "maincanvas";
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<effects::CanvasScale>();
    canvas->AddComponent<state::GameCommon>();
    // The update prompt decides when it is made, before StartGame asks it.
    content::UpdatePanel::Ensure();
    auto* startGame = canvas->AddComponent<state::StartGame>();

    Node* bg = canvas->AddChild("Background");
    bg->AddComponent<engine::ScreenFill>();
    AddImage(bg, Sprite(theme, "bg_start.png"), false);
    if (theme == 1) AddFlowers(canvas, theme);
    else AddStars(canvas, theme);
    AddStartSky(canvas, theme);

    Node* logo = AddSprite(canvas, "Logo", Sprite(theme, "logo.png"), {920, 380}, {0, 500});
    AddLogoEye(logo, theme);

    // Level caption on its plate, above the play button.
    Node* plate = AddSprite(canvas, "LevelPlate", Sprite(theme, "caption_plate.png"), {520, 165}, {0, 60});
    Node* level = AddNode(plate, "LevelText", {480, 120}, {0, 0});
    auto* levelText = AddText(level, "", 64, theme, true);
    levelText->color = TitleColor(theme);

    engine::Button* play = AddButton(canvas, "PlayButton", Sprite(theme, "btn_primary.png"), {620, 220}, {0, -190}, {});
    // Checks the level's files, then changes to the game scene.
    play->node()->AddComponent<content::PlayButton>()->leveltxt = levelText;
    Node* label = AddNode(play->node(), "Text", {560, 160}, {0, 8});
    auto* playText = AddLocalText(label, "Common", "Btn_Play", 88, theme, true);
    playText->color = Color::White();
    playText->outlineColor = theme == 1 ? Color::Hex(0x3f7a34) : Color::Hex(0x1d3f8f);
    playText->outlineWidth = 3;
    auto* breath = play->node()->AddComponent<effects::BreathAnim>();

    // Bottom row: how to play and the coin shop.
    AddButton(canvas, "HelpButton", Sprite(theme, "icon_help.png"), {170, 170}, {-150, -520}, {})
        ->node()
        ->AddComponent<guide::GuideButton>();
    AddButton(canvas, "ShopButton", Sprite(theme, "icon_shop.png"), {170, 170}, {150, -520}, [] {
        if (ui::ShoppingPanel::single) ui::ShoppingPanel::single->Open();
    });

    // The coin counter, top right; its plus button opens the shop.
    Node* top = canvas->AddChild("Top");
    top->Stretch();
    Node* coins = ui::BuildCoinCounter(*top, theme);
    coins->anchorMin = coins->anchorMax = {1, 1};
    coins->localPosition = {-200, -96, 0};
    // The settings, top left.
    Node* settings = ui::BuildSettingButton(*top, theme, {110, -96});
    settings->anchorMin = settings->anchorMax = {0, 1};

    auto* motion = canvas->AddComponent<StartMenuMotion>();
    motion->breath = breath;
    motion->logo = logo;

    // Albums: the button beside the level plate asks the (hidden) entry,
    // which opens the panel from level 31 on.
    auto* enter = AddNode(canvas, "AlbumEnter", {0, 0})->AddComponent<modes::AlbumEnter>();
    auto enterLife = enter->life();
    engine::Button* albums = AddButton(canvas, "AlbumButton", Sprite(theme, "btn_round.png"), {170, 170}, {-415, 80},
                                       [enter, enterLife] {
                                           if (!enterLife.expired()) enter->OnClick();
                                       });
    AddSprite(albums->node(), "Icon", Sprite(theme, "icon_album.png"), {110, 110}, {0, 4});
    auto* albumLabel = AddLocalText(AddNode(albums->node(), "Text", {220, 60}, {0, -112}), "Start", "Start_Albums", 40,
                                    theme, true);
    albumLabel->outlineColor = theme == 1 ? Color(1, 1, 1, 0.8f) : Color(0, 0, 0, 0.4f);
    albumLabel->outlineWidth = 2;

    // The daily tasks: the button in the bottom row, the panel over the whole
    // menu; the toast, spinner and the coin counter's top layer go above it.
    auto* dailyTaskBtn = tasks::BuildDailyTaskBtn(*canvas, theme, {-400, -520});
    dailyTaskBtn->dailyTask = tasks::BuildDailyTaskPanel(*canvas, theme);

    // The album panel covers the menu too, below the toast and the panels it may open.
    modes::BuildAlbumPanel(*canvas, theme);
    startGame->albumPanel = [] {
        if (modes::AlbumPanel::single) modes::AlbumPanel::single->Init();
    };

    play::HintObject::Build(*canvas, theme);
    // Panels draw above the menu; the how-to-play panel goes after them.
    ui::BuildStartPanels(*canvas, theme);
    ui::OpenThemeChangeOnStart(*canvas);
    guide::BuildGuidePanel(*canvas, theme);
}

}  // namespace scenes
