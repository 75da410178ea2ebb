#pragma once
// CoinPanel: the coin counter. The balance is stored at the moment of every
// change; the counter only catches up, counting in ten steps, and a count in
// progress gives way as soon as a newer change alters the balance.
#include <string>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace ui {

class CoinPanel : public engine::Behaviour, public engine::Single<CoinPanel> {
public:
    engine::Text* cointext = nullptr;
    engine::Node* coinimg = nullptr;    // template of one flying coin (hidden)
    engine::Node* endPoint = nullptr;   // where flying coins land
    engine::Node* normalSorting = nullptr;
    engine::Node* highSorting = nullptr;
    engine::Node* hideSorting = nullptr;
    int theme = 0;

    void OnCreate() override;
    void OnShow() override;

    void AddCoin_New(int count, bool normalSort = true);
    void AddCoin_Old(int count, engine::Node* from);
    void SpendCoin(int coast);
    void UpdateCoin();
    void OpenShopPanel();

    void SetHideSorting();
    void SetNormalSorting();
    void SetHighSorting();

    // The number the counter shows now.
    int shown() const;

private:
    engine::Routine AddAnim(float deltaTime, float delay);
    engine::Routine NewRoutine(int count);
    engine::Routine OldRoutine(int count, engine::Vec2 fromWorld);
    engine::Node* MakeCoin(engine::Vec2 world, float flight);
    void MoveUnder(engine::Node* parent);
};

// The counter (coin icon, balance, shop button) under `parent`; returns its
// node for the caller to place. Its high and hidden layers are made under the
// scene's main canvas.
engine::Node* BuildCoinCounter(engine::Node& parent, int theme);

}  // namespace ui
