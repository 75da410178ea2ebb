/*
 * Shared logic of the paid item buttons, built on the free-use count and base price that each
 * subclass supplies. SetPrice stores the price and lays out the label; Guard then compares that
 * stored price with the player's coins, and Pay charges it. SetPrice therefore has to run before a
 * tap and again after the free count changes.
 */
#include "play/PlayItem.h"

#include "analytics/TestGroups.h"
#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "state/GameCommon.h"
#include "state/GameData.h"
#include "state/MPlayerPrefs.h"

namespace play {

int ReadFreeCount(const std::string& key, int def) {
    // The default is stored on first read, so a different `def` later does not alter an existing
    // count.
    if (!state::MPlayerPrefs::HasKey(key)) state::MPlayerPrefs::SetInt(key, def);
    return state::MPlayerPrefs::GetInt(key);
}

int GuideRuledDefault(int def) {
    using analytics::TestGuide;
    return TestGuide::hasTest() && TestGuide::GetType() == TestGuide::Guide ? 0 : def;
}

void PlayItem::SetPrice() {
    int n = FreeUses();
    if (priceCoin && priceText) {
        // A free label hides the coin and spans the plate from the coin's far side.
        engine::Node* label = priceText->node();
        // Taken once, before the free layout overwrites the label's size and position.
        if (paidWidth_ <= 0) {
            paidWidth_ = label->sizeDelta.x;
            paidX_ = label->localPosition.x;
        }
        bool free = n > 0;
        priceCoin->SetActive(!free);
        float left = priceCoin->localPosition.x - priceCoin->sizeDelta.x / 2, right = paidX_ + paidWidth_ / 2;
        label->sizeDelta.x = free ? right - left : paidWidth_;
        // With the coin's left edge at -60 and the paid label's right edge at 60, the free label
        // is 120 wide, centred on 0.
        label->localPosition.x = free ? (left + right) / 2 : paidX_;
    }
    if (n <= 0) {
        if (freeCountText) freeCountText->node()->SetActive(false);
        if (corner) corner->SetActive(false);
        price = BasePrice();
        if (priceText) priceText->text = std::to_string(price);
    } else {
        if (freeCountText) {
            freeCountText->text = std::to_string(n);
            freeCountText->node()->SetActive(true);
        }
        if (priceText) priceText->text = links::Localize("FREE");
        if (corner) corner->SetActive(true);
    }
}

bool PlayItem::Guard() {
    auto* pc = PictureControl::single;
    if (state::GameCommon::level() > state::GameData::GetLevelCount() || !pc || !pc->isStart) return false;
    if (FreeUses() <= 0 && state::GameCommon::totalCoin() < price) {
        links::OpenShop();
        return false;
    }
    return true;
}

void PlayItem::Pay() {
    int n = FreeUses();
    if (n > 0) SetFreeUses(n - 1);
    else links::SpendCoin(price);
}

}  // namespace play
