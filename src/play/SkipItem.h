/*
 * Declares two buttons that differ in their click text and default count but share one stored
 * count and a base price of 25. PlayItem reaches that count through the FreeUses and SetFreeUses
 * overrides.
 */
#pragma once
// The skip buttons open the skip panel; the panel's confirm pays and skips.
#include "play/PlayItem.h"

namespace play {

class SkipItem : public PlayItem, public engine::Single<SkipItem> {
public:
    // SpecialSkipItem reads and writes this key too, so changing it affects both buttons.
    static constexpr const char* kKey = "Skipitem_FreeCount";
    static int freeCount();
    static void SetFreeCount(int n);

    void OnCreate() override;
    void OnShow() override;
    void OnClick() override;

protected:
    int FreeUses() const override { return freeCount(); }
    void SetFreeUses(int n) override { SetFreeCount(n); }
    int BasePrice() const override { return 25; }
};

class SpecialSkipItem : public PlayItem, public engine::Single<SpecialSkipItem> {
public:
    int freeCount() const;
    void SetFreeCount(int n);

    void OnCreate() override;
    void OnShow() override;
    void OnClick() override;

protected:
    int FreeUses() const override { return freeCount(); }
    void SetFreeUses(int n) override { SetFreeCount(n); }
    int BasePrice() const override { return 25; }
};

}  // namespace play
