#pragma once
// ShoppingPanel: the coin shop, a managed panel that stacks on an open one.
// Coin packs are bought through the purchaser; the free-coins button watches
// an advert for 10 coins.
#include "engine/Node.h"

namespace ui {

class ShoppingPanel : public engine::Behaviour, public engine::Single<ShoppingPanel> {
public:
    engine::Node* freebtn = nullptr;
    engine::Node* shop1 = nullptr;

    void OnCreate() override;

    void Open();
    // Closes and lets the level run again.
    void Close();
    // Closes and keeps the level paused (a panel below stays open).
    void ClosePanel();
    void WacthAds_shop1();
    void BuyComsumable(int i);
    void ReCharge(int id);
    void UpdateBtn() {}
};

// The shop panel under `canvas` (hidden); returns its node.
engine::Node* BuildShopPanel(engine::Node& canvas, int theme);

}  // namespace ui
