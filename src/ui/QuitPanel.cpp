/*
 * Asks the player whether to quit and acts on the answer. The builder lays out the panel, its
 * texts and a yes and a no button, then hands both button nodes to the component, which animates
 * them whenever it is shown. Yes asks the engine to quit, while no goes back through the panel
 * manager, which closes the panel.
 */
#include "ui/QuitPanel.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/UiArt.h"

namespace ui {

void QuitPanel::OnCreate() {
    ClaimSingle(this);
    // Starts hidden, so nothing is seen until the node is activated.
    node()->SetActive(false);
}

void QuitPanel::OnShow() {
    // One small punch each, the yes button a little after the no button.
    if (yesbtn) engine::DOPunchScale(yesbtn, {0.02f, 0.02f}, 0.2f, 1, 0.3f).SetDelay(0.22f);
    if (nobtn) engine::DOPunchScale(nobtn, {0.02f, 0.02f}, 0.2f, 1, 0.3f).SetDelay(0.16f);
}

void QuitPanel::QuitGame() {
    engine::Log("Quit");
    if (engine::Engine* e = node()->engine()) e->RequestQuit();
}

void QuitPanel::Close() {
    links::PlayClick();
    if (PanelManager* m = PanelManager::single) m->CloseQuitPanel();
}

engine::Node* BuildQuitPanel(engine::Node& canvas, int theme) {
    engine::Node* n = art::AddNode(&canvas, "QuitPanel", {920, 760});
    art::AddImage(n, art::Sprite(theme, "panel_small"));
    n->AddComponent<Panel>();
    auto* quit = n->AddComponent<QuitPanel>();
    auto life = quit->life();
    art::AddRibbon(n, theme, "Start", "Quit_Title", 330);
    art::AddLocalText(art::AddNode(n, "Text", {760, 260}, {0, 60}), "Start", "Quit_Text", 50, theme);
    // The handler keeps a life token beside the raw pointer and ignores the click once the
    // component is gone.
    auto* yes = art::AddButton(n, "Yes", art::Sprite(theme, "btn_secondary"), {360, 150}, {-200, -200}, [quit, life] {
        if (!life.expired()) quit->QuitGame();
    });
    art::AddLocalText(art::AddNode(yes->node(), "Text", {300, 100}, {0, 8}), "Common", "Btn_Yes", 56, theme, true)
        ->color = engine::Color::White();
    auto* no = art::AddButton(n, "No", art::Sprite(theme, "btn_primary"), {360, 150}, {200, -200}, [quit, life] {
        if (!life.expired()) quit->Close();
    });
    art::AddLocalText(art::AddNode(no->node(), "Text", {300, 100}, {0, 8}), "Common", "Btn_No", 56, theme, true)
        ->color = engine::Color::White();
    // OnShow skips a button that is still null, so these may be set after the component is added.
    quit->yesbtn = yes->node();
    quit->nobtn = no->node();
    return n;
}

}  // namespace ui
