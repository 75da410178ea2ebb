/*
 * Offers coins in two ways: a row for watching a rewarded video, and a grid of packs whose buttons
 * pass their index to the purchaser. Opening and closing go through the panel manager, and opening
 * pauses the level's timeline if there is one. There are two ways to close: Close resumes the
 * level timer, while ClosePanel keeps the timeline paused. The close button chooses between them
 * by checking which panel is active.
 */
#include "ui/ShoppingPanel.h"

#include "ads/ADloading.h"
#include "ads/AdManager.h"
#include "analytics/FlurryMsg.h"
#include "engine/Log.h"
#include "state/GameCommon.h"
#include "ui/CoinPanel.h"
#include "ui/GameLinks.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"
#include "ui/Purchaser.h"
#include "ui/UiArt.h"

namespace ui {

using engine::Node;

void ShoppingPanel::OnCreate() {
    ClaimSingle(this);
    node()->SetActive(false);
}

void ShoppingPanel::Open() {
    if (PanelManager* m = PanelManager::single) m->OpenShopPanel();
    // The shop can also be opened where no timeline exists, and then there is nothing to pause.
    if (links::TimelineExists()) links::TimelineSetPause(true);
}

void ShoppingPanel::Close() {
    links::PlayClick();
    if (PanelManager* m = PanelManager::single) m->CloseShopPanel();
    links::ResumeLevelTimer();
}

// Used when another panel stays open after the shop. The pause is set again once the shop has
// closed, so the level does not run on behind that panel.
void ShoppingPanel::ClosePanel() {
    if (PanelManager* m = PanelManager::single) m->CloseShopPanel();
    links::PlayClick();
    if (links::TimelineExists()) links::TimelineSetPause(true);
}

void ShoppingPanel::WacthAds_shop1() {
    ads::AdManager* ads = ads::AdManager::single;
    // A missing manager is treated like an ad that is not loaded: both go on to the request below.
    if (ads && ads->rewardedAdIsLoaded()) {
        links::PlayClick();
        ads->UserChoseToWatchAd(ads::kFreeCoins);
        analytics::FlurryMsg::Report_RewardAd();
        return;
    }
    // Passes this same method as the callback, so when it is called back it starts again at the
    // loaded check and can show the ad.
    ads::RequestRewardedAd(ads::kFreeCoins, ads::AdCallback::Of(this, "WacthAds_shop1", &ShoppingPanel::WacthAds_shop1));
}

void ShoppingPanel::BuyComsumable(int i) {
    if (Purchaser* p = Purchaser::_instance) p->BuyConsumable(i);
    else engine::LogWarning("BuyComsumable: no purchaser");
    links::PlayClick();
}

void ShoppingPanel::ReCharge(int id) {
    static constexpr float kPrices[] = {0.99f, 4.99f, 9.99f, 19.99f, 29.99f};
    if (id < 0 || id >= 5) return;
    float price = kPrices[id];
    engine::Log("recharge " + std::to_string(price));
    int coins = 0;
    // The float prices are compared with a tolerance instead of for equality; id 1 gives 4.99 and
    // so 600 coins.
    if (std::abs(price - 0.99f) < 0.001f) coins = 100;
    else if (std::abs(price - 4.99f) < 0.001f) coins = 600;
    else if (std::abs(price - 9.99f) < 0.001f) coins = 1500;
    if (coins == 0) return;
    // The coin panel takes the coins when it exists; otherwise they are added straight to the game
    // state, so they count without that panel too.
    if (CoinPanel* c = CoinPanel::single) c->AddCoin_New(coins, true);
    else state::GameCommon::AddCoin(coins);
}

// ------------------------------------------------------------- building

Node* BuildShopPanel(Node& canvas, int theme) {
    Node* n = art::AddNode(&canvas, "ShopPanel", {920, 1180});
    art::AddImage(n, art::Sprite(theme, "panel_bg"));
    n->AddComponent<Panel>();
    auto* shop = n->AddComponent<ShoppingPanel>();
    auto life = shop->life();
    // Wraps a member function as a click handler that does nothing once the shop has been
    // destroyed.
    auto call = [shop, life](void (ShoppingPanel::*op)()) {
        return [shop, life, op] {
            if (!life.expired()) (shop->*op)();
        };
    };
    art::AddRibbon(n, theme, "Game", "Shop_Title", 530);
    // The close button keeps the level paused while a panel below stays open.
    art::AddButton(n, "Close", art::Sprite(theme, "btn_close"), {120, 120}, {395, 505}, [shop, life] {
        if (life.expired()) return;
        PanelManager* m = PanelManager::single;
        // Must be worked out before closing, while the manager still holds the current state. An
        // active panel other than the shop itself means the shop lies over it.
        bool panelBelow = m && m->activePanel && m->activePanel.get() != PanelOf(shop);
        if (panelBelow) shop->ClosePanel();
        else shop->Close();
    });

    Node* free = art::AddSprite(n, "FreeCoins", art::Sprite(theme, "list_item"), {820, 124}, {0, 330});
    art::AddSprite(free, "Icon", art::Sprite(theme, "icon_video"), {100, 100}, {-345, 0});
    Node* freeText = art::AddNode(free, "Text", {400, 100}, {-80, 0});
    art::AddLocalText(freeText, "Game", "Shop_WatchVideo", 36, theme)->alignment = engine::TextAnchor::MiddleLeft;
    auto* freeBtn = art::AddButton(free, "Watch", art::Sprite(theme, "btn_small_secondary"), {240, 100}, {270, 0},
                                   call(&ShoppingPanel::WacthAds_shop1));
    Node* watchText = art::AddNode(freeBtn->node(), "Text", {220, 80}, {0, 4});
    art::LightOnArt(art::AddLocalText(watchText, "Common", "Btn_Watch", 40, theme, true));
    shop->freebtn = freeBtn->node();

    Node* packs = art::AddNode(n, "Packs", {840, 840}, {0, -120});
    shop->shop1 = packs;
    for (int i = 0; i < int(kCoinPacks.size()); ++i) {
        // Three packs to a row: i = 4 gives x = -280 + 280 * 1 = 0 and y = -200. There are only
        // two values for y, so the layout has room for six packs; i = 6 would land on the place of
        // i = 3.
        float x = -280.f + 280.f * float(i % 3);
        float y = i < 3 ? 220.f : -200.f;
        Node* cell = art::AddNode(packs, "Pack" + std::to_string(i), {260, 400}, {x, y});
        art::AddSprite(cell, "Picture", art::Sprite(theme, "coinpack_" + std::to_string(i)), {260, 220}, {0, 60});
        Node* count = art::AddNode(cell, "Coins", {260, 64}, {0, -80});
        // The count stands between the bright coin art and its button.
        auto* coins = art::AddText(count, std::to_string(kCoinPacks[size_t(i)].coins), 50, theme, true);
        if (theme == 1)
            coins->color = engine::Color::Hex(0x2e6127);
        else
            art::LightOnArt(coins);
        // The handler copies i, so each button keeps its own pack's index after the loop has moved
        // on.
        auto* buy = art::AddButton(cell, "Buy", art::Sprite(theme, "btn_small_primary"), {240, 100}, {0, -160},
                                   [shop, life, i] {
                                       if (!life.expired()) shop->BuyComsumable(i);
                                   });
        Node* price = art::AddNode(buy->node(), "Price", {220, 80}, {0, 4});
        art::LightOnArt(art::AddText(price, kCoinPacks[size_t(i)].price, 40, theme, true));
    }
    return n;
}

}  // namespace ui
