/*
 * Shows the coin balance held by GameCommon and plays the flying-coin shows around it. Each gain
 * or spend changes the balance first and then, if the counter is active, starts a routine that
 * lets the text catch up. For gains the counter is lifted to the high layer, coins are spawned as
 * its children, and it returns to the normal layer when the show ends. Routines overlap freely: a
 * count compares the balance with the one it started for and gives way when they differ. The
 * builder at the end wires up the nodes and layers these methods rely on.
 */
#include "ui/CoinPanel.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "play/PictureControl.h"
#include "state/GameCommon.h"
#include "ui/GameLinks.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"
#include "ui/ShoppingPanel.h"
#include "ui/Theme_CoinAnim.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Node;
using engine::Vec2;
using state::GameCommon;

namespace {

bool Showing(Panel* p) { return p && p->node()->activeInHierarchy(); }

// A panel of the manager is up that keeps the level paused.
bool PausingPanelShows() {
    // In a scene with no manager nothing counts as pausing.
    PanelManager* m = PanelManager::single;
    return m && (Showing(m->shopPanel()) || Showing(m->pausePanel()));
}

}  // namespace

void CoinPanel::OnCreate() { ClaimSingle(this); }

void CoinPanel::OnShow() { UpdateCoin(); }

int CoinPanel::shown() const {
    if (!cointext) return 0;
    // stoi throws on empty or non-numeric text, and on a number too big for int; a count then
    // starts from 0.
    try {
        return std::stoi(cointext->text);
    } catch (...) {
        return 0;
    }
}

void CoinPanel::UpdateCoin() {
    if (cointext) cointext->text = std::to_string(GameCommon::totalCoin());
}

void CoinPanel::MoveUnder(Node* parent) {
    // Skipped for a layer that was not set and for the current parent, so repeated calls do no
    // reparenting.
    if (parent && node()->parent() != parent) node()->SetParent(parent, true);
}

void CoinPanel::SetHideSorting() { MoveUnder(hideSorting); }
void CoinPanel::SetNormalSorting() { MoveUnder(normalSorting); }
void CoinPanel::SetHighSorting() {
    engine::Log("Where");
    // The layer itself goes last among its siblings, so the counter also comes above panels added
    // since.
    if (highSorting) highSorting->SetAsLastSibling();
    MoveUnder(highSorting);
}

// Counts the text from the shown number to the balance in ten steps. Both ends are read before the
// delay, so a change during the wait is noticed at the first step. From 100 to 150 the step is 5:
// 105, 110 and so on up to 150.
engine::Routine CoinPanel::AddAnim(float deltaTime, float delay) {
    float from = float(shown());
    int to = GameCommon::totalCoin();
    float step = (float(to) - from) / 10.f;
    if (delay > 0) co_await engine::Seconds(delay);
    float value = from;
    for (int i = 0; i < 10; ++i) {
        if (GameCommon::totalCoin() != to) co_return;  // a newer change counts from here
        value += step;
        // Within one coin of the goal the value snaps to it, the 0.01 keeping floor from landing
        // one below. From 100 to 101 the first value, 100.1, already snaps, so 101 shows at once.
        if (std::fabs(float(to) - value) < 1.f) value = float(to) + 0.01f;
        if (cointext) cointext->text = std::to_string(int(std::floor(value + 1e-4f)));
        co_await engine::Realtime(deltaTime);
    }
    co_await engine::Realtime(deltaTime);
    // Ends on the exact balance, unless a newer change has taken over the text.
    if (GameCommon::totalCoin() == to) UpdateCoin();
}

Node* CoinPanel::MakeCoin(Vec2 world, float flight) {
    Node* coin = art::AddSprite(node(), "FlyingCoin", art::Sprite(theme, "coin_spin_0"), {110, 110});
    Node* effect = art::AddSprite(coin, "Effect", art::Sprite(theme, "coin_effect"), {180, 180});
    auto* fx = effect->AddComponent<coinefect>();
    fx->image = effect->GetComponent<engine::Image>();
    effect->SetActive(false);
    auto* anim = coin->AddComponent<Theme_CoinAnim>();
    for (int i = 0; i < 6; ++i) anim->coinImgs.push_back(art::Sprite(theme, "coin_spin_" + std::to_string(i)));
    anim->target = endPoint;
    anim->effect = effect;
    // Set before the caller starts the flight with Scatter or CollecteParabola.
    anim->delay = flight;
    coin->SetWorldPosition(world);
    return coin;
}

void CoinPanel::AddCoin_New(int count, bool) {
    SetHighSorting();
    // Stored before any show, so the coins are safe even if it is cut short
    // (or the counter is hidden and cannot run it).
    GameCommon::AddCoin(count);
    if (isActiveAndEnabled()) StartRoutine(NewRoutine(count));
}

// Ten coins fly whatever the amount, with delays from 0.8 to 1.7, and the text starts counting at
// 1.75. Ten steps of 0.1 then bring it to 2.75, when the counter drops back to its normal layer.
engine::Routine CoinPanel::NewRoutine(int) {
    StartRoutine(AddAnim(0.1f, 1.75f));
    // The burst starts at the screen centre.
    Vec2 centre = Theme_CoinAnim::CentreToWorld({0, 0});
    for (int i = 0; i < 10; ++i) {
        Node* coin = MakeCoin(centre, 0.8f + 0.1f * float(i));
        coin->GetComponent<Theme_CoinAnim>()->Scatter();
    }
    co_await engine::Seconds(2.75);
    SetNormalSorting();
    // The level timer restarts only for a picture in play, and not behind an open shop or pause
    // panel, which would otherwise lose its pause.
    if (links::TimelineExists() && links::PictureIsStart() && !PausingPanelShows()) links::TimelineSetPause(false);
}

void CoinPanel::AddCoin_Old(int count, Node* from) {
    engine::Log("where");
    // Taken as a plain position before the counter is moved, so the routine does not need the node
    // to live on.
    Vec2 at = from ? from->worldPosition() : node()->worldPosition();
    SetHighSorting();
    GameCommon::AddCoin(count);
    if (isActiveAndEnabled()) StartRoutine(OldRoutine(count, at));
}

engine::Routine CoinPanel::OldRoutine(int count, Vec2 fromWorld) {
    StartRoutine(AddAnim(0.1f, 1.f));
    // One coin for each unit of count, 0.2 apart: for 3 the delays are 1.0, 1.2 and 1.4.
    for (int i = 0; i < count; ++i) {
        Node* coin = MakeCoin(fromWorld, 1.f + 0.2f * float(i));
        coin->GetComponent<Theme_CoinAnim>()->CollecteParabola(3);
    }
    co_await engine::Seconds(2.65);
    SetNormalSorting();
}

void CoinPanel::SpendCoin(int coast) {
    GameCommon::SetCoin(GameCommon::totalCoin() - coast);
    if (isActiveAndEnabled()) StartRoutine(AddAnim(0.05f, 0));
}

void CoinPanel::OpenShopPanel() {
    links::PlayClick();
    if (links::TimelineExists()) links::TimelineSetPause(true);
    if (PanelManager* m = PanelManager::single) m->OpenShopPanel();
}

// ------------------------------------------------------------- building

namespace {

// Climbs to the node tagged "maincanvas" or, without one, stops at the child of the topmost node.
// For scene, canvas, panel it returns the canvas.
Node* LayerRoot(Node& from) {
    Node* n = &from;
    while (n->parent() && n->tag != "maincanvas") {
        if (!n->parent()->parent()) break;  // the canvas below the root
        n = n->parent();
    }
    return n;
}

// An existing layer is reused as it is; the active flag applies only to a new one.
Node* Layer(Node* root, const std::string& name, bool active) {
    if (Node* n = root->Find(name)) return n;
    Node* n = root->AddChild(name);
    n->Stretch();
    n->SetActive(active);
    return n;
}

}  // namespace

Node* BuildCoinCounter(Node& parent, int theme) {
    Node* root = LayerRoot(parent);
    Node* n = art::AddNode(&parent, "CoinPanel", {330, 110});
    art::AddImage(n, art::Sprite(theme, "price_plate"), false);
    Node* icon = art::AddSprite(n, "Coin", art::Sprite(theme, "coin"), {110, 110}, {-150, 0});
    Node* text = art::AddNode(n, "Count", {190, 90}, {10, 0});
    auto* t = art::AddText(text, std::to_string(GameCommon::totalCoin()), 52, theme, true);
    // The flower plate is light: dark words on it; the night plate takes white.
    if (theme == 1) {
        t->color = engine::Color::Hex(0x4a2e17);
    } else {
        t->color = engine::Color::White();
        t->outlineColor = {0, 0, 0, 0.45f};
        t->outlineWidth = 3;
    }
    Node* coinTemplate = art::AddSprite(n, "CoinTemplate", art::Sprite(theme, "coin_spin_0"), {110, 110});
    coinTemplate->SetActive(false);

    auto* panel = n->AddComponent<CoinPanel>();
    panel->theme = theme;
    panel->cointext = t;
    panel->coinimg = coinTemplate;
    panel->endPoint = icon;
    panel->normalSorting = &parent;
    panel->highSorting = Layer(root, "CoinHigh", true);
    // Made inactive, so a counter moved here disappears, and coins added meanwhile are stored
    // without a show.
    panel->hideSorting = Layer(root, "CoinHide", false);

    art::AddButton(n, "Shop", art::Sprite(theme, "icon_plus"), {90, 90}, {150, 0}, [panel, life = panel->life()] {
        if (!life.expired()) panel->OpenShopPanel();
    });
    return n;
}

}  // namespace ui
