#pragma once
// What every paid item button shares: the price or "FREE" label, the free-use
// count on its corner badge, and the guard that ignores taps outside play and
// opens the coin shop when the player cannot pay.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace play {

class PlayItem : public engine::Behaviour {
public:
    engine::Text* priceText = nullptr;
    int price = 0;
    engine::Text* freeCountText = nullptr;
    engine::Node* corner = nullptr;
    // The coin before the price; a free label hides it and takes its room.
    engine::Node* priceCoin = nullptr;

    // The button's tap.
    virtual void OnClick() = 0;
    void SetPrice();

protected:
    virtual int FreeUses() const = 0;
    virtual void SetFreeUses(int n) = 0;
    virtual int BasePrice() const = 0;
    // False when the tap must be ignored (level over, not started) or the
    // shop was opened instead.
    bool Guard();
    // A free use when there is one, else the price in coins.
    void Pay();

private:
    float paidWidth_ = 0, paidX_ = 0;  // the price label's room beside the coin
};

// The store key's value, written with `def` first when the key is missing.
int ReadFreeCount(const std::string& key, int def);
// The default of the three group-ruled counts: none in the "Guide" group.
int GuideRuledDefault(int def);

}  // namespace play
