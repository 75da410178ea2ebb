#pragma once
// The hint: points at the first difference not yet found or hinted.
#include "play/PlayItem.h"

namespace play {

class HintItem : public PlayItem, public engine::Single<HintItem> {
public:
    static constexpr const char* kKey = "HintItem_FreeCount";
    static int freeCount();
    static void SetFreeCount(int n);

    HintItem() { price = 15; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick() override;
    void ShowHint();

protected:
    int FreeUses() const override { return freeCount(); }
    void SetFreeUses(int n) override { SetFreeCount(n); }
    int BasePrice() const override { return 10; }
};

}  // namespace play
