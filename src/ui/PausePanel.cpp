/*
 * Runs the pause panel and the button that opens it, and builds the panel's nodes. A click on the
 * pause button reaches the panel through its single; the panel stops the level timer and asks the
 * scene's PanelManager to show it. Continue reverses this, while Home leaves for the start scene.
 */
#include "ui/PausePanel.h"

#include "ads/InterADContorl.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/UiArt.h"

namespace ui {

// The single is claimed even though the node is then hidden, so PauseButton can reach the panel
// before it has ever been shown.
void PausePanel::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(false);
}

void PausePanel::Open() {
    links::PlayClick();
    links::TimelineSetPause(true);
    if (PanelManager* m = PanelManager::single) m->OpenPausePanel();
}

// The timer is resumed here directly, so that step doesn't depend on a PanelManager being present.
void PausePanel::Close() {
    links::PlayClick();
    links::ResumeLevelTimer();
    if (PanelManager* m = PanelManager::single) m->ClosePausePanel();
}

// The interstitial is requested before the start scene is loaded, and leaving goes ahead without
// it when there is no ad controller.
void PausePanel::BackHome() {
    links::PlayClick();
    if (ads::InterADContorl* inter = ads::InterADContorl::single) inter->ShowInterAd();
    links::LoadStartScene();
}

void PauseButton::OnCreate() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::LogWarning("PauseButton: no button beside it");
        return;
    }
    // The listener may outlive this component, so it checks the captured life before touching
    // `this`.
    button->onClick.AddListener([this, life = life()] {
        if (!life.expired()) OnClick();
    });
}

void PauseButton::OnClick() {
    links::PlayClick();
    engine::Log("Pause");
    if (PausePanel* p = PausePanel::single) p->Open();
}

// The click handlers hold the panel by raw pointer plus its life, and do nothing once it has gone.
// The two buttons are 170 high and stand at 40 and -170, which leaves a gap of 40 between them.
engine::Node* BuildPausePanel(engine::Node& canvas, int theme) {
    engine::Node* n = art::AddNode(&canvas, "PausePanel", {920, 760});
    art::AddImage(n, art::Sprite(theme, "panel_small"));
    n->AddComponent<Panel>();
    auto* pause = n->AddComponent<PausePanel>();
    auto life = pause->life();
    art::AddRibbon(n, theme, "Game", "Pause_Title", 330);
    auto* cont = art::AddButton(n, "Continue", art::Sprite(theme, "btn_primary"), {480, 170}, {0, 40}, [pause, life] {
        if (!life.expired()) pause->Continue();
    });
    art::LightOnArt(
        art::AddLocalText(art::AddNode(cont->node(), "Text", {420, 110}, {0, 8}), "Common", "Btn_Continue", 58, theme, true));
    auto* home = art::AddButton(n, "Home", art::Sprite(theme, "btn_secondary"), {480, 170}, {0, -170}, [pause, life] {
        if (!life.expired()) pause->BackHome();
    });
    art::AddSprite(home->node(), "Icon", art::Sprite(theme, "icon_home"), {90, 90}, {-160, 8});
    art::LightOnArt(
        art::AddLocalText(art::AddNode(home->node(), "Text", {300, 110}, {40, 8}), "Common", "Btn_Home", 58, theme, true));
    return n;
}

}  // namespace ui
