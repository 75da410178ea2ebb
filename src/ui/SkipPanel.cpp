#include "ui/SkipPanel.h"

#include "ads/InterADContorl.h"
#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "play/PictureControl.h"
#include "play/SkipItem.h"
#include "state/GameCommon.h"
#include "ui/CoinPanel.h"
#include "ui/GameLinks.h"
#include "ui/LevelGate.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/UiArt.h"

namespace ui {

using play::PictureControl;
using state::GameCommon;

namespace {

constexpr int kSkipPrice = 25;  // the skip items' price once the free uses are gone

void Spend(int cost) {
    if (CoinPanel* c = CoinPanel::single) c->SpendCoin(cost);
    else GameCommon::SetCoin(GameCommon::totalCoin() - cost);
}

}  // namespace

void SkipPanel::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(false);
}

void SkipPanel::Open() {
    active = true;
    if (PanelManager* m = PanelManager::single) m->OpenSkipPanel();
}

void SkipPanel::Close() {
    active = false;
    if (PanelManager* m = PanelManager::single) m->CloseSkipPanel();
}

void SkipPanel::SetText(const std::string& str) {
    if (hintText) hintText->text = str;
}

void SkipPanel::OnClickYes() {
    PictureControl* pc = PictureControl::single;
    bool special = pc && pc->isSpecialLevel;
    // A normal skip starts the next level; a special skip goes back to the
    // current normal level, so that is the one whose files must be there.
    int next = special ? GameCommon::level() : GameCommon::level() + 1;
    // When the files come, the skip goes ahead only if the panel is still up:
    // the back key closes it without clearing `active`.
    auto again = [this] {
        PanelManager* m = PanelManager::single;
        if (!m || m->activePanel == PanelOf(this)) OnClickYes();
    };
    if (!MainLevelReady(next, "OnClickYes", this, again)) return;
    if (special) SpecialSkip();
    else NormalSkip();
}

void SkipPanel::NormalSkip() {
    if (!active) return;
    play::SkipItem* item = play::SkipItem::single;
    if (play::SkipItem::freeCount() <= 0) Spend(item ? item->price : kSkipPrice);
    else play::SkipItem::SetFreeCount(play::SkipItem::freeCount() - 1);
    if (item) item->SetPrice();
    PictureControl* pc = PictureControl::single;
    analytics::FlurryMsg::Report_UseSkip(pc ? pc->level : GameCommon::level());
    Close();
    if (pc) pc->SkipThisLevel();
}

void SkipPanel::SpecialSkip() {
    if (!active) return;
    play::SpecialSkipItem* item = play::SpecialSkipItem::single;
    // The same free count as the normal skip.
    int free = play::SkipItem::freeCount();
    if (free <= 0) Spend(item ? item->price : kSkipPrice);
    else play::SkipItem::SetFreeCount(free - 1);
    if (item) item->SetPrice();
    Close();
    if (ads::InterADContorl* inter = ads::InterADContorl::single) inter->ShowInterAd();
    if (PictureControl* pc = PictureControl::single) pc->SkipThisSpecialLevel(true);
}

engine::Node* BuildSkipPanel(engine::Node& canvas, int theme) {
    engine::Node* n = art::AddNode(&canvas, "SkipPanel", {920, 760});
    art::AddImage(n, art::Sprite(theme, "panel_small"));
    n->AddComponent<Panel>();
    auto* skip = n->AddComponent<SkipPanel>();
    auto life = skip->life();
    art::AddRibbon(n, theme, "Game", "Skip_Title", 330);
    // Set by the skip item that opens the panel, so not bound to one key.
    skip->hintText = art::AddText(art::AddNode(n, "Text", {760, 280}, {0, 60}), links::Localize("SkipLevelText"), 50, theme);
    art::AddButton(n, "Close", art::Sprite(theme, "btn_close"), {120, 120}, {395, 300}, [skip, life] {
        if (life.expired()) return;
        links::PlayClick();
        skip->Close();
    });
    auto* yes = art::AddButton(n, "Yes", art::Sprite(theme, "btn_primary"), {480, 170}, {0, -200}, [skip, life] {
        if (!life.expired()) skip->OnClickYes();
    });
    art::AddSprite(yes->node(), "Icon", art::Sprite(theme, "item_skip"), {100, 100}, {-160, 8});
    art::LightOnArt(art::AddLocalText(art::AddNode(yes->node(), "Text", {300, 110}, {40, 8}),
                    "Common", "Btn_Skip", 58, theme, true));
    return n;
}

}  // namespace ui
